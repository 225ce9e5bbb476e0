// The rasteriser's source compiled a second time without its SSE2 paths, in a
// namespace of its own, so that both builds link into one test.
#define SKIVO_RASTER_SCALAR 1
#define raster raster_scalar
#include "engine/raster/raster.cpp"
#undef raster

#define RASTER_BUILD raster_scalar
#define RASTER_BUILD_CALLS scalar_raster
#include "raster_build_calls.inc"
