// The rasteriser's source compiled again without its AVX2 paths (what
// processors with SSE2 alone draw with), in a namespace of its own.
#define SKIVO_RASTER_BASELINE 1
#define raster raster_baseline
#include "engine/raster/raster.cpp"
#undef raster

#define RASTER_BUILD raster_baseline
#define RASTER_BUILD_CALLS baseline_raster
#include "raster_build_calls.inc"
