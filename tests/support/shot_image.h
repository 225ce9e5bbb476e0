#pragma once
// A screenshot read back from its PNG, for tests that look at what was drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_set>

namespace test {

class ShotImage {
 public:
  explicit ShotImage(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, Free> png(IMG_Load(file.c_str()));
    if (png) rgba_.reset(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  bool ok() const { return rgba_ != nullptr; }
  int width() const { return rgba_ ? rgba_->w : 0; }
  int height() const { return rgba_ ? rgba_->h : 0; }

  // The pixel at (x, y) as 0xRRGGBBAA.
  uint32_t at(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }

  // How many different colours a rectangle holds (the whole image by default).
  size_t distinctColours(int x = 0, int y = 0, int w = -1, int h = -1) const {
    if (!rgba_) return 0;
    if (w < 0) w = width();
    if (h < 0) h = height();
    std::unordered_set<uint32_t> seen;
    for (int j = std::max(0, y); j < std::min(height(), y + h); ++j)
      for (int i = std::max(0, x); i < std::min(width(), x + w); ++i) seen.insert(at(i, j));
    return seen.size();
  }

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, Free> rgba_;
};

}  // namespace test
