// Any bytes as the opening of a picture file (the SVG, PNG and JPEG size
// readers) and as a downloaded icon (the check and decode before it is shown).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/picture_header.h"
#include "engine/platform/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  float w = 0, h = 0;
  if (eng::svgSize(bytes, w, h) && !(w > 0 && h > 0)) __builtin_trap();
  unsigned pw = 0, ph = 0;
  if (eng::pngSize(bytes, pw, ph) && (pw == 0 || ph == 0)) __builtin_trap();
  (void)eng::jpegSize(bytes, pw, ph);
  std::string why;
  auto picture = eng::checkPicture(bytes, 512, &why);
  if (picture && (picture->width <= 0 || picture->height <= 0 || picture->width > 512 || picture->height > 512))
    __builtin_trap();
  if (!picture && why.empty()) __builtin_trap();
  return 0;
}
