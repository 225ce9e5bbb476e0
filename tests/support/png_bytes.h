/*
 * Fills a surface with one colour, has SDL_image save it as a PNG under a temporary name, and
 * returns the bytes read back from that file.
 */
#pragma once
// Real PNG files for tests: a picture of one colour, encoded by SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/temp_file_name.h"

namespace test {

// The default is opaque: alpha 0xFF, red 0x33, green 0x84, blue 0xF2.
inline std::string pngBytes(int width, int height, uint32_t argb = 0xFF3384F2) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(SDL_GetError());
  SDL_FillRect(s, nullptr, argb);
  // The name comes with an empty file, which the save overwrites.
  std::string file = tempFileName("skivo-png-", ".png");
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error(IMG_GetError());
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::remove(file.c_str());
  return bytes;
}

}  // namespace test
