#pragma once
// A picture of the frame as it is drawn now, saved as a PNG file. The front end
// installs the writer (the off-screen software renderer, in the window and in
// headless runs alike), so the game saves the same pixels wherever it runs.
#include <functional>
#include <string>

#include "engine/core/world.h"

namespace eng {

using FramePictureWriter = std::function<bool(World&, const std::string& file, std::string* error)>;

// Replaces the writer; an empty one leaves pictures unsupported.
void setFramePictureWriter(FramePictureWriter writer);

// Draws the world's current state into file, with the render system's
// drawingPicture set meanwhile. False, with *error set, when there is no
// writer or it cannot draw or write.
bool saveFramePicture(World& world, const std::string& file, std::string* error);

}  // namespace eng
