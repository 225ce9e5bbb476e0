/*
 * Lets the software rasteriser draw into an ARGB surface in memory and copies the finished frame
 * to the page's 2D canvas. The surface follows the canvas element's size, and the base class draws
 * through a bare pointer to it while frame_ owns it.
 */
#include "engine/web/canvas_backend.h"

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

// ARGB words (our rasteriser's) to the canvas's RGBA bytes, opaque.
EM_JS(void, skivo_canvas_show, (const uint32_t* pixels, int width, int height), {
  const c = Module.skivoCanvas;
  if (!c.image || c.image.width !== width || c.image.height !== height) {
    c.image = c.ctx.createImageData(width, height);
    // A second view of the image's own buffer, so writing a word here changes the image's bytes.
    c.words = new Uint32Array(c.image.data.buffer);
  }
  const out = c.words;
  const from = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
  for (let i = 0, n = out.length; i < n; i++) {
    // Red and blue trade places: 0x80112233 becomes 0xff332211, stored in little-endian memory as
    // 11 22 33 ff.
    const p = from[i];
    out[i] = 0xff000000 | ((p & 0xff) << 16) | (p & 0xff00) | ((p >>> 16) & 0xff);
  }
  c.ctx.putImageData(c.image, 0, 0);
});
// clang-format on

namespace eng::web {

CanvasBackend::CanvasBackend() : SurfaceBackend(nullptr) { refreshOutput(); }

std::shared_ptr<RenderBackend> CanvasBackend::open() {
  // Must succeed before any frame is shown, since it sets the Module.skivoCanvas that
  // skivo_canvas_show reads.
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
  // Detached first, so the base does not hold a pointer to the old surface once frame_ is
  // replaced.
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
  if (frame_ && surface()) skivo_canvas_show(static_cast<const uint32_t*>(frame_->pixels), frame_->w, frame_->h);
}

}  // namespace eng::web
