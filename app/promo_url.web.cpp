// The promo URL check in the web build, by the platform's own URL parser (the
// page's, or node's). Spaces and control characters are refused first, as
// libcurl's parser refuses them natively, so both builds take the same URLs.
#include <emscripten.h>

#include <algorithm>

#include "app/options.h"

namespace {

// 0: fine; 1: not an absolute URL; 2: neither http nor https; 3: no host; 4: a user or password.
// clang-format off
EM_JS(int, skivo_check_url, (const char* text), {
  let u;
  try { u = new URL(UTF8ToString(text)); } catch (e) { return 1; }
  if (u.protocol !== "http:" && u.protocol !== "https:") return 2;
  if (!u.hostname) return 3;
  if (u.username || u.password) return 4;
  return 0;
});
// clang-format on

}  // namespace

namespace app {

bool isValidPromoUrl(const std::string& url, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  bool plain = std::none_of(url.begin(), url.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b <= ' ' || b == 0x7f;
  });
  switch (plain ? skivo_check_url(url.c_str()) : 1) {
    case 0:
      return true;
    case 2:
      return fail("the promo URL must start with http:// or https://");
    case 3:
      return fail("the promo URL has no host");
    case 4:
      return fail("the promo URL must not carry a user name or password");
    default:
      return fail("\"" + url + "\" is not a valid absolute URL");
  }
}

}  // namespace app
