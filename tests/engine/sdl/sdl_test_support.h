#pragma once
// Helpers for the SDL back-end tests: a scratch folder, captured log lines and
// tiny art files written on the spot.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "support/temp_dir.h"

namespace sdltest {

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    eng::log::setSink([this](eng::log::Level, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { eng::log::setSink({}); }
  size_t count(const std::string& part) const {
    size_t n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// A folder of its own under the system's temp dir, removed afterwards.
class ScratchDir {
 public:
  std::string file(const std::string& name) const { return dir_.file(name); }
  std::string write(const std::string& name, const std::string& content) const {
    test::writeFile(dir_ / name, content);
    return file(name);
  }

 private:
  test::TempDir dir_{"skivo-sdl-"};
};

// A square SVG: a filled rectangle of `fill` over the whole image.
inline std::string squareSvg(int size, const std::string& fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
         std::to_string(size) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(size) + "\" height=\"" +
         std::to_string(size) + "\" fill=\"" + fill + "\"/></svg>";
}

// The pixel at (x, y) of a 32-bit surface, as stored.
inline uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

inline eng::SpriteRef spriteAt(const std::string& file, float w, float h, const std::string& path = "Test/Sprite") {
  auto s = std::make_shared<eng::Sprite>();
  s->path = path;
  s->file = file;
  s->width = w;
  s->height = h;
  return s;
}

}  // namespace sdltest
