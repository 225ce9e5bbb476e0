#pragma once
// Small RAII helpers over SDL's global state: subsystem initialisation (SDL
// counts InitSubSystem/QuitSubSystem pairs, so every owner holds its own token),
// SDL_ttf initialisation, and owning pointers for surfaces and textures.
#include <SDL.h>

#include <memory>
#include <string>

namespace eng::sdl {

// Holds SDL subsystems (SDL_INIT_VIDEO, ...) initialised for as long as it lives.
class Subsystem {
 public:
  explicit Subsystem(Uint32 flags);
  ~Subsystem();
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;
  bool ok() const { return ok_; }
  // SDL_GetError() at the time initialisation failed.
  const std::string& error() const { return error_; }

 private:
  Uint32 flags_;
  bool ok_ = false;
  std::string error_;
};

// Holds SDL_ttf initialised (TTF_Init/TTF_Quit are counted too).
class TtfLibrary {
 public:
  TtfLibrary();
  ~TtfLibrary();
  TtfLibrary(const TtfLibrary&) = delete;
  TtfLibrary& operator=(const TtfLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A new surface in SDL_PIXELFORMAT_ARGB8888 (straight alpha), the format every
// image and text raster is kept in; null when SDL cannot make one.
SurfacePtr makeArgbSurface(int width, int height);
// The same pixels converted to ARGB8888 (the input is consumed); null on failure.
SurfacePtr convertToArgb(SurfacePtr surface);

}  // namespace eng::sdl
