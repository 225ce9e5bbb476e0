#pragma once
// Our CPU rasteriser drawing the page's canvas where the browser offers no
// WebGL: frames are drawn at the canvas's real pixels (CSS size times the
// device's pixel ratio, as SDL sizes it), so text stays sharp on a phone, and
// put on the canvas with its 2D context.
#include <SDL.h>

#include <memory>

#include "engine/sdl/surface_backend.h"

namespace eng::web {

class CanvasBackend : public sdl::SurfaceBackend {
 public:
  CanvasBackend();

  // Null when the canvas has no 2D context to show frames with (it holds a
  // WebGL one already).
  static std::shared_ptr<RenderBackend> open();

  void refreshOutput() override;
  void releaseWindow() override;
  void endFrame() override;

 private:
  sdl::SurfacePtr frame_;
};

}  // namespace eng::web
