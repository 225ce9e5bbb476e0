/*
 * Passes callbacks between threads, holding the lock only to add or swap, never while they run, so
 * a callback may itself call post().
 */
#include "engine/platform/ads/main_thread_queue.h"

namespace eng::ads {

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(fn));
}

size_t MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(items_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace eng::ads
