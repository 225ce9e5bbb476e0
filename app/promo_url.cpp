// The promo URL check, by libcurl's URL parser.
#include <memory>

#include "app/options.h"
#include "engine/platform/curl_library.h"

namespace app {
namespace {

// unique_ptr does not call its deleter on null, and a handle exists only after library() has
// returned non-null, so the pointer is not tested again here.
struct CurlUrlDeleter {
  void operator()(CURLU* u) const { eng::curl::library()->url_cleanup(u); }
};

// Reads one URL part; empty when the URL has none.
std::string urlPart(const eng::curl::Library& curl, CURLU* u, CURLUPart part) {
  // libcurl allocates the text. It is copied and then given back through libcurl's own free, since
  // another allocator's must not be used on it.
  char* text = nullptr;
  if (curl.url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out = text;
  curl.free(text);
  return out;
}

}  // namespace

bool isValidPromoUrl(const std::string& url, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  const eng::curl::Library* curl = eng::curl::library();
  if (!curl) return fail("the promo URL cannot be checked without libcurl");
  std::unique_ptr<CURLU, CurlUrlDeleter> u(curl->url());
  if (!u) return fail("out of memory while checking the promo URL");
  // Without flags libcurl does not guess a scheme, so `localhost/x` fails here and does not become
  // an http URL.
  if (curl->url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return fail("\"" + url + "\" is not a valid absolute URL");
  std::string scheme = urlPart(*curl, u.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return fail("the promo URL must start with http:// or https://");
  if (urlPart(*curl, u.get(), CURLUPART_HOST).empty()) return fail("the promo URL has no host");
  // Either part alone is enough to refuse the URL.
  if (!urlPart(*curl, u.get(), CURLUPART_USER).empty() || !urlPart(*curl, u.get(), CURLUPART_PASSWORD).empty())
    return fail("the promo URL must not carry a user name or password");
  return true;
}

}  // namespace app
