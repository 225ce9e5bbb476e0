/*
 * Runs web requests on libcurl's multi interface without threads of its own. start() prepares a
 * transfer and queues it in transfers_; platformEvents() then drives the queue, collects what
 * ended and hands each ended transfer to finish(), which fills in the request and calls its
 * completion. A transfer that could not be started stays in the same queue with a null easy
 * handle, so its failure also arrives through the poll. The caller and the transfer share
 * ownership of the request, and the reference count tells the poll whether anyone still wants it.
 */
#include "engine/platform/http_client.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/curl_library.h"

namespace eng {
namespace {

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

// The address without its query, for log lines (a query may be long or odd),
// escaped: an address from a reply may hold anything.
std::string shortUrl(const std::string& url) { return log::outside(url.substr(0, url.find_first_of("?#")), 200); }

// Uses the largest unit that divides n exactly, so no rounding hides the real bound: 1048576 gives
// "1 MiB", 1572864 gives "1536 KiB" and 1500 gives "1500 bytes".
std::string bytesText(size_t n) {
  if (n >= (1u << 20) && n % (1u << 20) == 0) return std::to_string(n >> 20) + " MiB";
  if (n >= 1024 && n % 1024 == 0) return std::to_string(n >> 10) + " KiB";
  return std::to_string(n) + " bytes";
}

std::string secondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

}  // namespace

struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  HttpOptions options;
  std::string formBody;  // curl reads the POST body from here while the transfer runs
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // Called by libcurl for each piece of the body; returning anything but n makes it fail the
  // transfer. The test compares n with the room left, so the subtraction cannot wrap below zero:
  // with a bound of 1000 and 900 bytes held, a piece of 100 is kept and one of 101 is refused
  // whole.
  static size_t write(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    std::string& body = t->request->body_;
    if (n > t->options.maxBodyBytes - std::min(body.size(), t->options.maxBodyBytes)) {
      t->tooLarge = true;
      return 0;  // stops the transfer with a write error
    }
    body.append(data, n);
    return n;
  }
};

HttpClient::HttpClient(World&) {}

// Only the first call tries to start; later ones return that outcome, so a missing library is
// neither searched for nor logged again on every request.
bool HttpClient::ready() {
  if (multi_ || triedToStart_) return multi_ != nullptr;
  triedToStart_ = true;
  curl_ = curl::library();
  multi_ = curl_ ? curl_->multi_init() : nullptr;
  if (curl_ && !multi_) log::error("http: cannot start the transfer engine; every request will fail");
  return multi_ != nullptr;
}

// Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
// last, the order libcurl asks for. Completions of unfinished requests are not called, and those
// requests never become done.
HttpClient::~HttpClient() {
  for (auto& t : transfers_) {
    if (!t->easy) continue;  // never started
    curl_->multi_remove_handle(multiOf(multi_), t->easy);
    curl_->easy_cleanup(t->easy);
  }
  transfers_.clear();
  if (multi_) curl_->multi_cleanup(multiOf(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::start(const std::string& url, const std::string* formBody,
                                               const HttpOptions& options, Completion onDone) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = url;
  request->onDone_ = std::move(onDone);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->options = options;
  t->easy = ready() ? curl_->easy_init() : nullptr;
  if (!t->easy) {
    // Reported at the next poll, like any other failure, so callers see one path.
    request->error_ = curl_ ? "cannot start a transfer (out of memory)" : "cannot start a transfer (no libcurl)";
    transfers_.push_back(std::move(t));
    return request;
  }
  CURL* e = t->easy;
  curl_->easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
  curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000));
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(e, CURLOPT_USERAGENT, "skivo/" SKIVO_VERSION);
  // A length announced in advance stops an oversized reply before any of it arrives.
  curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
  // libcurl keeps this raw pointer, and the one to errorBuffer, until the handle is cleaned up.
  // The Transfer is owned through a unique_ptr, so it stays at its address when transfers_ grows
  // or the pointer is moved.
  curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  if (formBody) {
    t->formBody = *formBody;
    curl_->easy_setopt(e, CURLOPT_POST, 1L);
    curl_->easy_setopt(e, CURLOPT_POSTFIELDS, t->formBody.c_str());
    curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->formBody.size()));
  }
  // On failure the handle is released here and set to null, which puts the transfer in the same
  // state as one that never got a handle; the next poll then reports it.
  if (curl_->multi_add_handle(multiOf(multi_), e) != CURLM_OK) {
    curl_->easy_cleanup(e);
    t->easy = nullptr;
    request->error_ = "cannot start a transfer";
  }
  transfers_.push_back(std::move(t));
  return request;
}

// Turns the outcome into the request's final state. An HTTP status such as 404 comes with CURLE_OK
// and is stored as a status, not as an error; other codes become a message of address, reason and
// libcurl's own detail in brackets.
void HttpClient::finish(Transfer& t, int code) {
  HttpRequest& r = *t.request;
  if (!t.easy) {
    r.error_ = shortUrl(r.url_) + ": " + r.error_;  // it never started; the reason is set already
  } else if (code == CURLE_OK) {
    long status = 0;
    curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = status;
  } else {
    std::string why;
    // The count tells whether an unsupported scheme was in the caller's own address or in one that
    // a server redirected to.
    long redirects = 0;
    curl_->easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
    switch (code) {
      case CURLE_OPERATION_TIMEDOUT:
        why = "no complete reply within " + secondsText(t.options.timeoutSeconds);
        break;
      case CURLE_FILESIZE_EXCEEDED:
        why = "the reply is larger than " + bytesText(t.options.maxBodyBytes);
        break;
      case CURLE_WRITE_ERROR:
        why = t.tooLarge ? "the reply is larger than " + bytesText(t.options.maxBodyBytes)
                         : "the reply could not be kept";
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
        why = redirects > 0 ? "redirected to an address that is not http or https" : "the address is not http or https";
        break;
      case CURLE_TOO_MANY_REDIRECTS:
        why = "more than " + std::to_string(t.options.maxRedirects) + " redirects";
        break;
      case CURLE_COULDNT_RESOLVE_HOST:
        why = "the server's name could not be found";
        break;
      case CURLE_COULDNT_CONNECT:
        why = "the server could not be reached";
        break;
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CACERT_BADFILE:
        why = "the server's certificate could not be verified";
        break;
      case CURLE_GOT_NOTHING:
        why = "the server closed the connection without a reply";
        break;
      default:
        why = curl_->easy_strerror(static_cast<CURLcode>(code));
        break;
    }
    std::string detail = t.errorBuffer;
    if (!detail.empty() && detail.back() == '\n') detail.pop_back();
    r.error_ = shortUrl(r.url_) + ": " + why + (detail.empty() ? "" : " (" + log::outside(detail) + ")");
    // Part of a body may have arrived before the failure; a failed request shows none of it.
    r.body_.clear();
  }
  if (t.easy) {
    curl_->multi_remove_handle(multiOf(multi_), t.easy);
    curl_->easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  // Set before the completion runs, so that it sees a finished request. The handle is already
  // released by then, and nothing in the transfer is used after the call.
  r.done_ = true;
  if (auto onDone = std::move(r.onDone_)) onDone(r);
}

void HttpClient::platformEvents() {
  if (transfers_.empty()) return;
  // A request that nobody can read any more is dropped without waiting for it.
  std::erase_if(transfers_, [&](std::unique_ptr<Transfer>& t) {
    // The transfer itself holds one reference, so a count of 1 means that no caller kept the
    // request. A completion still counts as interest, even when the returned pointer was thrown
    // away.
    if (t->request.use_count() > 1 || t->request->onDone_) return false;
    if (t->easy) {
      curl_->multi_remove_handle(multiOf(multi_), t->easy);
      curl_->easy_cleanup(t->easy);
    }
    return true;
  });
  if (multi_) {
    int running = 0;
    curl_->multi_perform(multiOf(multi_), &running);
    if (running > 0 && waitPerPoll > 0) {
      // Returns early on network activity and otherwise waits up to the limit, 0.02 giving 20 ms.
      // The second multi_perform handles what arrived meanwhile in this poll instead of the next.
      curl_->multi_poll(multiOf(multi_), nullptr, 0, static_cast<int>(waitPerPoll * 1000), nullptr);
      curl_->multi_perform(multiOf(multi_), &running);
    }
  }
  // Taken out of the list before any completion runs: a completion may start new requests.
  std::vector<std::pair<std::unique_ptr<Transfer>, int>> ended;
  if (multi_) {
    int queued = 0;
    while (CURLMsg* m = curl_->multi_info_read(multiOf(multi_), &queued)) {
      if (m->msg != CURLMSG_DONE) continue;
      // Finds the transfer that owns the finished handle. Moving it out leaves a null entry, which
      // the tests on t skip and the erase below removes. The result code is copied now because the
      // message does not survive the removal of its handle in finish().
      for (auto& t : transfers_)
        if (t && t->easy == m->easy_handle) {
          ended.emplace_back(std::move(t), static_cast<int>(m->data.result));
          break;
        }
    }
  }
  // The code passed along only fills the slot: finish() sees the null handle and uses the reason
  // that start() stored.
  for (auto& t : transfers_)
    if (t && !t->easy) ended.emplace_back(std::move(t), static_cast<int>(CURLE_FAILED_INIT));  // never started
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return !t; });
  for (auto& [t, code] : ended) finish(*t, code);
}

}  // namespace eng
