#pragma once
// An off-screen frame drawn on the CPU, for screenshots: a RenderBackend over a
// surface of its own (720 x 1280 by default) that needs no display, and saves
// what was drawn as a PNG.
#include <string>

#include "engine/sdl/surface_backend.h"

namespace eng::sdl {

class SoftwareTarget : public SurfaceBackend {
 public:
  explicit SoftwareTarget(int width = 720, int height = 1280);

  // False when the surface could not be made (out of memory, a bad size).
  bool ok() const { return surface() != nullptr; }
  // Writes the frame as a PNG; false with a log line when it cannot.
  bool savePng(const std::string& path);
  // The colour of a pixel (straight alpha), transparent black outside.
  Color pixel(int x, int y) const;

 private:
  SurfacePtr own_;
};

}  // namespace eng::sdl
