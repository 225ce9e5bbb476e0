/*
 * Cuts the text to maxBytes, passes it through utf8::sanitize and copies it byte by byte, writing
 * control characters as visible escapes.
 */
#include "engine/core/log_text.h"

#include <cstdio>

#include "engine/core/utf8.h"

namespace eng::log {

std::string outside(std::string_view text, size_t maxBytes) {
  // The cut can split a character, so it comes before the repair.
  const std::string valid = utf8::sanitize(text.substr(0, maxBytes));
  std::string out;
  out.reserve(valid.size());
  char buf[12];
  for (size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    const auto next = i + 1 < valid.size() ? static_cast<unsigned char>(valid[i + 1]) : 0;
    const auto third = i + 2 < valid.size() ? static_cast<unsigned char>(valid[i + 2]) : 0;
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F, NEL among them
      std::snprintf(buf, sizeof buf, "\\u%04X", next);
      out += buf;
      i += 1;
    } else if (c == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {  // U+2028, U+2029
      // E2 80 A8 gives 0x2000 + 0xA8 - 0x80 = 0x2028.
      std::snprintf(buf, sizeof buf, "\\u%04X", 0x2000 + third - 0x80);
      out += buf;
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) out += " ... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

}  // namespace eng::log
