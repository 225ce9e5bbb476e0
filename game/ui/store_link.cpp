/*
 * Joins a shared, changeable host setting and an encoded app id into a URL.
 */
#include "game/ui/store_link.h"

#include "engine/platform/http_client.h"

namespace game {

std::string& storeHost() {
  static std::string host;
  return host;
}

std::string storeDetailsUrl(const std::string& appId) {
  // Trimming slashes from a copy leaves the setting itself unchanged.
  std::string host = storeHost();
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/store/apps/details?id=" + eng::HttpClient::encode(appId);
}

}  // namespace game
