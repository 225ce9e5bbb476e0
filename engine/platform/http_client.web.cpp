// The web client in a browser: each transfer is one fetch() of the page, with
// the bounds the game keeps everywhere (a time-out, a bounded body, http and
// https only). The browser follows redirects itself (to http and https only)
// and sends no cookies. A service that answers without CORS headers reads as
// a failure, as an unreachable one does.
#include <emscripten.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/http_client.h"

// The JavaScript below is no C++ for the formatter.
// clang-format off
// The page keeps each transfer's outcome under its number until it is taken.
EM_JS(void, skivo_fetch_start, (int id, const char* url, const char* body, int timeoutMs, int maxBytes), {
  const fetches = Module.skivoFetches || (Module.skivoFetches = new Map());
  const entry = {done: false, status: 0, bytes: null, error: ""};
  fetches.set(id, entry);
  const form = body ? UTF8ToString(body) : null;
  const abort = new AbortController();
  let why = "";
  const timer = setTimeout(function() {
    why = "no complete reply within " + (timeoutMs / 1000) + " s";
    abort.abort();
  }, timeoutMs);
  const finish = function(status, bytes, error) {
    clearTimeout(timer);
    entry.done = true;
    entry.status = status;
    entry.bytes = bytes;
    entry.error = error;
  };
  const init = {signal: abort.signal, credentials: "omit", redirect: "follow", cache: "no-store"};
  if (form !== null) {
    init.method = "POST";
    init.headers = {"Content-Type": "application/x-www-form-urlencoded"};
    init.body = form;
  }
  fetch(UTF8ToString(url), init)
      .then(async function(reply) {
        const announced = Number(reply.headers.get("Content-Length"));
        if (announced > maxBytes) {
          why = "the reply is larger than " + maxBytes + " bytes";
          abort.abort();
          throw new Error(why);
        }
        const parts = [];
        let size = 0;
        if (reply.body) {
          const reader = reply.body.getReader();
          for (;;) {
            const next = await reader.read();
            if (next.done) break;
            size += next.value.length;
            if (size > maxBytes) {
              why = "the reply is larger than " + maxBytes + " bytes";
              abort.abort();
              throw new Error(why);
            }
            parts.push(next.value);
          }
        }
        const bytes = new Uint8Array(size);
        let at = 0;
        for (const p of parts) {
          bytes.set(p, at);
          at += p.length;
        }
        finish(reply.status, bytes, "");
      })
      .catch(function(e) {
        // A refused CORS check, a name not found and a dropped line all read as a TypeError here.
        finish(0, null, why || ("the server could not be reached or sent no CORS headers (" + e.message + ")"));
      });
});

// 0 while the transfer runs; else 1 plus the body's length.
EM_JS(int, skivo_fetch_state, (int id), {
  const entry = Module.skivoFetches && Module.skivoFetches.get(id);
  if (!entry || !entry.done) return 0;
  return 1 + (entry.bytes ? entry.bytes.length : 0);
});

EM_JS(int, skivo_fetch_status, (int id), { return Module.skivoFetches.get(id).status; });

EM_JS(int, skivo_fetch_error_bytes, (int id), {
  return lengthBytesUTF8(Module.skivoFetches.get(id).error);
});

// Copies the body to `body` and the error (if any) to `error`, then forgets the transfer.
EM_JS(void, skivo_fetch_take, (int id, char* body, char* error, int errorBytes), {
  const entry = Module.skivoFetches.get(id);
  Module.skivoFetches.delete(id);
  if (entry.bytes) HEAPU8.set(entry.bytes, body);
  stringToUTF8(entry.error, error, errorBytes);
});

EM_JS(void, skivo_fetch_drop, (int id), {
  if (Module.skivoFetches) Module.skivoFetches.delete(id);
});

// clang-format on

namespace eng {

struct HttpClient::Transfer {
  int id = 0;  // the page's number for the fetch; 0: it never started
  std::shared_ptr<HttpRequest> request;
};

HttpClient::HttpClient(World&) {}

HttpClient::~HttpClient() {
  for (auto& t : transfers_)
    if (t->id) skivo_fetch_drop(t->id);
}

std::shared_ptr<HttpRequest> HttpClient::start(const std::string& url, const std::string* formBody,
                                               const HttpOptions& options, Completion onDone) {
  static int lastId = 0;
  auto request = std::make_shared<HttpRequest>();
  request->url_ = url;
  request->onDone_ = std::move(onDone);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  const std::string scheme = url.substr(0, url.find(':'));
  if (scheme != "http" && scheme != "https" && scheme != "HTTP" && scheme != "HTTPS") {
    request->error_ = "the address is not http or https";  // reported at the next poll, like any failure
  } else {
    t->id = ++lastId;
    skivo_fetch_start(t->id, url.c_str(), formBody ? formBody->c_str() : nullptr,
                      static_cast<int>(options.timeoutSeconds * 1000), static_cast<int>(options.maxBodyBytes));
  }
  transfers_.push_back(std::move(t));
  return request;
}

void HttpClient::finish(Transfer& t, int length) {
  HttpRequest& r = *t.request;
  if (t.id) {
    r.body_.resize(static_cast<size_t>(length));
    r.status_ = skivo_fetch_status(t.id);
    std::string error(static_cast<size_t>(skivo_fetch_error_bytes(t.id)) + 1, '\0');
    skivo_fetch_take(t.id, r.body_.data(), error.data(), static_cast<int>(error.size()));
    error.pop_back();
    r.error_ = std::move(error);
  }
  if (!r.error_.empty()) {
    // For the log: the address and the page's words may hold anything a reply put there.
    r.error_ = log::outside(r.url_.substr(0, r.url_.find_first_of("?#")), 200) + ": " + log::outside(r.error_);
    r.status_ = 0;
    r.body_.clear();
  }
  r.done_ = true;
  if (auto onDone = std::move(r.onDone_)) onDone(r);
}

void HttpClient::platformEvents() {
  if (transfers_.empty()) return;
  // A request that nobody can read any more is dropped without waiting for it.
  std::erase_if(transfers_, [](std::unique_ptr<Transfer>& t) {
    if (t->request.use_count() > 1 || t->request->onDone_) return false;
    if (t->id) skivo_fetch_drop(t->id);
    return true;
  });
  // Taken out of the list before any completion runs: a completion may start new requests.
  std::vector<std::pair<std::unique_ptr<Transfer>, int>> ended;
  for (auto& t : transfers_) {
    const int state = t->id ? skivo_fetch_state(t->id) : 1;
    if (state) ended.emplace_back(std::move(t), state - 1);
  }
  std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return !t; });
  for (auto& [t, length] : ended) finish(*t, length);
}

}  // namespace eng
