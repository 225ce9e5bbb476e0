// The promo URL check, by libcurl's URL parser.
#include <curl/curl.h>

#include <memory>

#include "app/options.h"

namespace app {
namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Reads one URL part; empty when the URL has none.
std::string urlPart(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out = text;
  curl_free(text);
  return out;
}

}  // namespace

bool isValidPromoUrl(const std::string& url, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  std::unique_ptr<CURLU, CurlUrlDeleter> u(curl_url());
  if (!u) return fail("out of memory while checking the promo URL");
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return fail("\"" + url + "\" is not a valid absolute URL");
  std::string scheme = urlPart(u.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return fail("the promo URL must start with http:// or https://");
  if (urlPart(u.get(), CURLUPART_HOST).empty()) return fail("the promo URL has no host");
  if (!urlPart(u.get(), CURLUPART_USER).empty() || !urlPart(u.get(), CURLUPART_PASSWORD).empty())
    return fail("the promo URL must not carry a user name or password");
  return true;
}

}  // namespace app
