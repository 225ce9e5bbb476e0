/*
 * Decodes sprite art through SDL_image, from a file or from bytes in memory, and converts the
 * result to ARGB8888. For vector art the caller first gets a size from rasterSizeFor(), which
 * rounds the longer side up on a fixed ladder, and then passes it to loadImage(). SVG files are
 * read whole and checked for a stated size before SDL_image sees them. A failure gives a null
 * surface and fills *error when the caller passed one.
 */
#include "engine/sdl/image_loader.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace eng::sdl {
namespace {

// Built once, on first use, in ascending order, which the binary search in quantiseLength() relies
// on. After 128 come 160, 208 and 272: 160 * 1.25 / 16 is 12.5, rounded up to 13, times 16 is 208.
const std::vector<int>& ladder() {
  static const std::vector<int> steps = [] {
    std::vector<int> s;
    for (int v = 16; v <= 128; v += 16) s.push_back(v);
    while (s.back() < kMaxRasterSide) {
      int next = static_cast<int>(std::ceil(s.back() * 1.25 / 16.0)) * 16;
      s.push_back(std::min(next, kMaxRasterSide));
    }
    return s;
  }();
  return steps;
}

constexpr size_t kMaxSvgBytes = size_t(16) << 20;

// The positive number in attribute `name` of tag, or 0.
float attribute(const std::string& tag, const std::string& name, int index = 0) {
  // A match counts only after white space and before an equals sign, so a search for width passes
  // over stroke-width.
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
    if (eq == std::string::npos || tag[eq] != '=') continue;
    size_t q = tag.find_first_of("\"'", eq);
    if (q == std::string::npos) return 0;
    const char* p = tag.c_str() + q + 1;
    float v = 0;
    // Reads index + 1 numbers and keeps the last one: in a viewBox of 0 0 200 100, index 2 gives
    // 200 and index 3 gives 100. Parsing stops at a unit, so 20mm reads as 20.
    for (int i = 0; i <= index; ++i) {
      while (*p == ' ' || *p == ',') ++p;
      char* end = nullptr;
      v = std::strtof(p, &end);
      if (end == p) return 0;
      p = end;
    }
    return std::isfinite(v) && v > 0 ? v : 0;
  }
  return 0;
}

// Whether the <svg> element gives the picture a size (width and height, or a
// viewBox). SDL_image fails on one without, and loses memory doing so.
bool svgHasSize(const std::string& data) {
  size_t open = data.find("<svg");
  if (open == std::string::npos) return false;
  size_t close = data.find('>', open);
  if (close == std::string::npos) return false;
  std::string tag = data.substr(open, close - open);
  // The separator loop in attribute() skips only spaces and commas.
  for (char& c : tag)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  bool sized = attribute(tag, "width") > 0 && attribute(tag, "height") > 0;
  bool boxed = attribute(tag, "viewBox", 2) > 0 && attribute(tag, "viewBox", 3) > 0;
  return sized || boxed;
}

}  // namespace

int quantiseLength(float pixels) {
  const auto& steps = ladder();
  if (!(pixels > 0)) return steps.front();  // also NaN
  // A fraction goes up to the next whole pixel before the search, so 128.2 becomes 129 and lands
  // on 160, never on a step smaller than the view.
  auto it = std::lower_bound(steps.begin(), steps.end(), static_cast<int>(std::ceil(pixels)));
  return it == steps.end() ? steps.back() : *it;
}

RasterSize svgRasterSize(Vec2 natural, Vec2 seen) {
  float nw = natural.x > 0 ? natural.x : 1, nh = natural.y > 0 ? natural.y : 1;
  float sx = std::isfinite(seen.x) ? std::fabs(seen.x) : 0, sy = std::isfinite(seen.y) ? std::fabs(seen.y) : 0;
  // The scale that makes the raster at least as fine as the view in both directions.
  float scale = std::max(sx / nw, sy / nh);
  float longSide = std::max(nw, nh);
  // Art of 200 x 100 seen at 150 x 90 needs the larger scale, 0.9. Its long side of 180 goes up to
  // 208, and the raster becomes 208 x 104.
  int q = quantiseLength(longSide * scale);
  float qs = q / longSide;
  return {std::clamp(static_cast<int>(std::lround(nw * qs)), 1, kMaxRasterSide),
          std::clamp(static_cast<int>(std::lround(nh * qs)), 1, kMaxRasterSide)};
}

bool isVectorFile(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

RasterSize rasterSizeFor(const Sprite& sprite, Vec2 seen) {
  if (!isVectorFile(sprite.file)) return {};
  return svgRasterSize({sprite.width, sprite.height}, seen);
}

SurfacePtr loadImage(const std::string& file, RasterSize size, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return SurfacePtr();
  };
  SurfacePtr raw;
  if (isVectorFile(file)) {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file: " + ec.message());
    // Checked before the buffer is allocated; the limit also keeps the length within the int that
    // SDL_RWFromConstMem takes.
    if (bytes > kMaxSvgBytes) return fail("larger than 16 MiB");
    std::ifstream in(file, std::ios::binary);
    std::string data(static_cast<size_t>(bytes), '\0');
    if (!in.read(data.data(), static_cast<std::streamsize>(bytes))) return fail("cannot read the file");
    if (!svgHasSize(data)) return fail("no <svg> element with a width and height or a viewBox");
    // The stream points into data without copying it, so data must live until decoding is done.
    // IMG_LoadSizedSVG_RW leaves the stream open, hence the close below; IMG_Load_RW with 1 closes
    // its stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return fail(SDL_GetError());
    raw.reset(IMG_LoadSizedSVG_RW(rw, size.width, size.height));
    SDL_RWclose(rw);
  } else {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return fail(SDL_GetError());
    raw.reset(IMG_Load_RW(rw, 1));
  }
  if (!raw) return fail(IMG_GetError());
  if (raw->w <= 0 || raw->h <= 0) return fail("empty image");
  SurfacePtr argb = convertToArgb(std::move(raw));
  if (!argb) return fail(SDL_GetError());
  return argb;
}

SurfacePtr loadImage(const Sprite& sprite, RasterSize size, std::string* error) {
  if (!sprite.bytes) return loadImage(sprite.file, size, error);
  const std::string& data = *sprite.bytes;
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  // A null stream skips decoding and ends in the failure branch, where IMG_GetError still has the
  // reason because it reads SDL's own error.
  SurfacePtr raw(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!raw || raw->w <= 0 || raw->h <= 0) {
    if (error) *error = raw ? "empty image" : IMG_GetError();
    return SurfacePtr();
  }
  SurfacePtr argb = convertToArgb(std::move(raw));
  if (!argb && error) *error = SDL_GetError();
  return argb;
}

}  // namespace eng::sdl
