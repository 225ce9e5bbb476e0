#pragma once
// Where the ads SDK's callbacks wait for the main thread: any thread posts, the
// main thread drains at the start of each frame and runs them in arrival order.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::ads {

class MainThreadQueue {
 public:
  // Any thread.
  void post(std::function<void()> fn);
  // Main thread: runs what had arrived when it was called, oldest first. What a
  // callback posts, or what arrives meanwhile, waits for the next drain, so a
  // frame never runs an unbounded chain. Returns how many ran.
  size_t drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace eng::ads
