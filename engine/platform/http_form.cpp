// The parts of the web client that every transport shares: form bodies and
// the two kinds of request.
#include "engine/platform/http_client.h"

namespace eng {

// Works byte by byte, so a space becomes "%20" (not '+') and a two-byte UTF-8 letter such as C3 A9
// becomes "%C3%A9". The bytes are read as unsigned because a negative char would index outside the
// hex table.
std::string HttpClient::encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::shared_ptr<HttpRequest> HttpClient::postForm(const std::string& url, const Fields& fields,
                                                  const HttpOptions& options, Completion onDone) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // An encoded name or value cannot contain '&' or '=', so the separators stay unambiguous: {a,
    // "1 2"}, {b, "&"} gives "a=1%202&b=%26".
    if (!body.empty()) body += '&';
    body += encode(name) + '=' + encode(value);
  }
  return start(url, &body, options, std::move(onDone));
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, const HttpOptions& options, Completion onDone) {
  // The null body is what makes start() send a GET; postForm passes a pointer even when there are
  // no fields.
  return start(url, nullptr, options, std::move(onDone));
}

}  // namespace eng
