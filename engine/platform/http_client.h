#pragma once
// Web requests that never hold up a frame. Transfers run on libcurl's multi
// interface, which the client polls once per frame (step 2 of the frame, on the
// main thread): a request is started, and whoever wants its reply waits for
// done() between frames, in a step routine, or registers a completion that the
// poll calls.
//
//   auto request = world.system<HttpClient>().postForm(url, {{"appId", id}});
//   while (!request->done()) co_await eng::nextFrame();
//
// Every transfer has a time-out (10 s by default, connecting included), checks
// TLS certificates and host names, follows redirects only to http and https
// addresses (at most 5 of them) and refuses a reply body over its bound (1 MiB
// by default) as a failure. A failure is a transfer that produced no reply; a
// reply of any HTTP status is not a failure, so callers read status() too.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace eng {

namespace curl {
struct Library;
}

struct HttpOptions {
  double timeoutSeconds = 10;      // the whole transfer, connecting and redirects included
  size_t maxBodyBytes = 1u << 20;  // a longer reply body fails the transfer
  int maxRedirects = 5;            // followed only to http and https addresses
};

// One transfer. Read it on the main thread; it changes only in the client's poll.
class HttpRequest {
 public:
  bool done() const { return done_; }
  // Done without a reply: nothing arrived, or the reply broke a rule above.
  bool failed() const { return done_ && !error_.empty(); }
  // Why it failed, in words for the log (the address and any text from the
  // server in it escaped by log::outside); empty otherwise.
  const std::string& error() const { return error_; }
  // The HTTP status of the reply (0 until a reply arrived, and on failure).
  long status() const { return status_; }
  // The reply body as received (empty on failure).
  const std::string& body() const { return body_; }
  const std::string& url() const { return url_; }

 private:
  friend class HttpClient;
  std::string url_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::string body_;
  std::function<void(const HttpRequest&)> onDone_;
};

class HttpClient : public System {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  using Completion = std::function<void(const HttpRequest&)>;

  explicit HttpClient(World& world);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // POSTs the fields as an application/x-www-form-urlencoded body (names and
  // values URL-encoded). The transfer starts at the next poll.
  std::shared_ptr<HttpRequest> postForm(const std::string& url, const Fields& fields, const HttpOptions& options = {},
                                        Completion onDone = nullptr);
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options = {},
                                   Completion onDone = nullptr);

  // Transfers started and not yet done.
  size_t inFlight() const { return transfers_.size(); }

  // Seconds a poll may wait for network activity while transfers are in flight
  // (0, the default: never). Headless runs, whose frames take no real time,
  // set their frame step here, so that while a transfer runs the network sees
  // about as much real time pass as the game does and scripts see the same
  // replies and time-outs a player would. A window never sets it.
  double waitPerPoll = 0;

  // Step 1 of the frame: moves every transfer on as far as it goes without
  // waiting, then finishes those that ended (completions are called here). A
  // request nobody holds any more and that has no completion is abandoned.
  void platformEvents() override;

  // URL-encodes text for a form body or a query value (RFC 3986 unreserved
  // characters kept, every other byte as %XX).
  static std::string encode(const std::string& text);

 private:
  struct Transfer;
  std::shared_ptr<HttpRequest> start(const std::string& url, const std::string* formBody, const HttpOptions& options,
                                     Completion onDone);
  void finish(Transfer& t, int curlCode);

  // Loads libcurl and starts the transfer engine on the first request (not at
  // launch); false, for good, when either cannot be done.
  bool ready();

  const curl::Library* curl_ = nullptr;  // set by ready()
  bool triedToStart_ = false;
  void* multi_ = nullptr;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace eng
