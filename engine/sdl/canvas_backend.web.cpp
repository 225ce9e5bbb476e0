#include "engine/sdl/canvas_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/log.h"

// The JavaScript below is no C++ for the formatter.
// clang-format off
EM_JS(int, skivo_canvas_2d, (), {
  const canvas = Module.canvas;
  const ctx = canvas && canvas.getContext("2d", {alpha: false});
  if (!ctx) return 0;
  Module.skivoCanvas = {ctx: ctx, image: null};
  return 1;
});

// Puts the frame's RGBA bytes on the canvas through a view of the game's own
// memory (made again when the memory grows), copying nothing in between.
EM_JS(void, skivo_canvas_show, (const uint8_t* rgba, int width, int height), {
  const c = Module.skivoCanvas;
  if (!c.image || c.image.width !== width || c.image.height !== height || c.at !== rgba ||
      c.image.data.buffer !== HEAPU8.buffer) {
    c.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    c.at = rgba;
  }
  c.ctx.putImageData(c.image, 0, 0);
});
// clang-format on

namespace eng::web {

CanvasBackend::CanvasBackend() : SurfaceBackend(nullptr) { refreshOutput(); }

std::shared_ptr<RenderBackend> CanvasBackend::open() {
  if (!skivo_canvas_2d()) {
    log::warn("web: the canvas has no 2D context to draw frames into");
    return nullptr;
  }
  return std::make_shared<CanvasBackend>();
}

void CanvasBackend::refreshOutput() {
  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  if (frame_ && frame_->w == width && frame_->h == height) return;
  setSurface(nullptr);
  frame_ = width > 0 && height > 0 ? sdl::makeArgbSurface(width, height) : nullptr;
  setSurface(frame_.get());
}

void CanvasBackend::releaseWindow() {
  setSurface(nullptr);
  frame_.reset();
}

void CanvasBackend::endFrame() {
  SurfaceBackend::endFrame();
  if (!frame_ || !surface()) return;
  // Our ARGB words become the canvas's RGBA bytes, opaque, in place: the next
  // frame draws the whole surface again.
  auto* p = static_cast<uint32_t*>(frame_->pixels);
  for (size_t i = 0, n = static_cast<size_t>(frame_->w) * static_cast<size_t>(frame_->h); i < n; ++i) {
    const uint32_t argb = p[i];
    p[i] = 0xff000000u | ((argb & 0xffu) << 16) | (argb & 0xff00u) | ((argb >> 16) & 0xffu);
  }
  skivo_canvas_show(static_cast<const uint8_t*>(frame_->pixels), frame_->w, frame_->h);
}

}  // namespace eng::web
