#pragma once
// An ad event: handlers subscribe on the main thread and are raised there, in
// the order in which the ads SDK reported the event (see MainThreadQueue).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng::ads {

template <class... A>
class AdEvent {
 public:
  using Handler = std::function<void(A...)>;
  using Token = uint64_t;

  // Handlers run in the order they subscribed. The token unsubscribes.
  Token subscribe(Handler h) {
    handlers_.push_back({next_, std::move(h)});
    return next_++;
  }
  void unsubscribe(Token t) {
    std::erase_if(handlers_, [t](const Entry& e) { return e.token == t; });
  }
  size_t handlerCount() const { return handlers_.size(); }

  // Main thread only. A handler may subscribe or unsubscribe while it runs.
  void raise(A... args) const {
    auto copy = handlers_;
    for (auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    Token token;
    Handler fn;
  };
  std::vector<Entry> handlers_;
  Token next_ = 1;
};

}  // namespace eng::ads
