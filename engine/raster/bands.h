#pragma once
// Drawing one frame on two threads: the caller and a helper thread, started
// once and kept for the rest of the program, share out bands of its rows.
// Where there is no helper to be had (a build without threads, a single core,
// or the helper busy with another frame) the caller draws every row.
#include <functional>

#include "engine/raster/raster.h"

namespace eng::raster {

// Calls draw once for each band of a split of the canvas's rows (see Band),
// on either thread, and returns when all are drawn. Canvases of a strip or
// less are drawn in one band.
void drawInBands(const Canvas& canvas, const std::function<void(const Band&)>& draw);

// How many threads draw a frame here (1 or 2).
int threadsForFrames();

}  // namespace eng::raster
