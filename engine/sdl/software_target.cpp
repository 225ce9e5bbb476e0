#include "engine/sdl/software_target.h"

#include <SDL_image.h>

#include "engine/core/log.h"

namespace eng::sdl {
namespace {
SurfacePtr makeFrame(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr s = makeArgbSurface(w, h);
  if (s) SDL_FillRect(s.get(), nullptr, 0xFF000000u);
  return s;
}
}  // namespace

SoftwareTarget::SoftwareTarget(int width, int height) : SurfaceBackend(nullptr), own_(makeFrame(width, height)) {
  if (!own_) log::error("render: cannot make a ", width, " x ", height, " frame: ", SDL_GetError());
  setSurface(own_.get());
}

bool SoftwareTarget::savePng(const std::string& path) {
  if (!own_) {
    log::error("shot: no frame to save to ", path);
    return false;
  }
  endFrame();
  if (IMG_SavePNG(own_.get(), path.c_str()) != 0) {
    log::error("shot: cannot write ", path, ": ", IMG_GetError());
    return false;
  }
  return true;
}

Color SoftwareTarget::pixel(int x, int y) const {
  if (!own_ || x < 0 || y < 0 || x >= own_->w || y >= own_->h) return {0, 0, 0, 0};
  uint32_t p = static_cast<const uint32_t*>(own_->pixels)[y * (own_->pitch / 4) + x];
  return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
}

}  // namespace eng::sdl
