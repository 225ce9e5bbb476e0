/*
 * Shortens, repairs and escapes a reply body for the log; a newline, for example, comes out as
 * \x0A.
 */
#include "game/promo/promo_log.h"

#include <cstdio>

#include "engine/core/utf8.h"

namespace game::promo {

std::string loggable(const std::string& body) {
  // Cut first and sanitized after, because the cut can split a multi-byte character.
  std::string text = eng::utf8::sanitize(body.substr(0, kMaxLoggedBytes));
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (body.size() > kMaxLoggedBytes) out += " ... (" + std::to_string(body.size()) + " bytes in all)";
  return out;
}

}  // namespace game::promo
