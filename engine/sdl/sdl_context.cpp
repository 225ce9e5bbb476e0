/*
 * Ties SDL and SDL_ttf start-up to object lifetimes, each destructor undoing only an
 * initialisation that succeeded, and makes surfaces in ARGB8888 or converts them to it.
 */
#include "engine/sdl/sdl_context.h"

#include <SDL_ttf.h>

namespace eng::sdl {

Subsystem::Subsystem(Uint32 flags) : flags_(flags) {
  ok_ = SDL_InitSubSystem(flags) == 0;
  // Copied at once, since later SDL calls may overwrite the message.
  if (!ok_) error_ = SDL_GetError();
}

Subsystem::~Subsystem() {
  if (ok_) SDL_QuitSubSystem(flags_);
}

TtfLibrary::TtfLibrary() { ok_ = TTF_Init() == 0; }

TtfLibrary::~TtfLibrary() {
  if (ok_) TTF_Quit();
}

SurfacePtr makeArgbSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

SurfacePtr convertToArgb(SurfacePtr surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

}  // namespace eng::sdl
