#include "game/ui/store_link.h"

#include <cstdio>

namespace game {

std::string& storeHost() {
  static std::string host = "https://store.tevra.games";
  return host;
}

static std::string urlEncode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string storeDetailsUrl(const std::string& appId) {
  std::string host = storeHost();
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/store/apps/details?id=" + urlEncode(appId);
}

}  // namespace game
