#pragma once
// The runner's `shot`: the current frame drawn again by the software renderer
// and saved as a PNG.
#include <string>

#include "engine/core/world.h"

namespace app {

// Renders the world's current state to file (PNG). False, with *error set,
// when it cannot be drawn or written.
bool saveShot(eng::World& world, const std::string& file, std::string* error);
// The game's own pictures (a shared result): the canvas at its own size,
// whatever the window's, without the letterbox bars.
bool saveCanvasPicture(eng::World& world, const std::string& file, std::string* error);

}  // namespace app
