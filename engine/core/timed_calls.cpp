/*
 * Keeps scheduled calls in an unsorted list and runs the due ones in time order. runDue searches
 * the whole list again after every call, because the function it ran may have scheduled or
 * cancelled others.
 */
#include "engine/core/timed_calls.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace eng {

void TimedCalls::schedule(Component* owner, const std::string& name, double due, double interval,
                          std::function<void()> fn) {
  // The sequence number breaks ties between equal due times and tells runDue which calls are new.
  calls_.push_back({owner, name, due, interval, nextSeq_++, std::move(fn)});
}

void TimedCalls::cancel(const Component* owner, const std::string* name) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](const Call& k) { return k.owner == owner && (!name || k.name == *name); }),
               calls_.end());
}

bool TimedCalls::has(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& k) { return k.owner == owner && k.name == name; });
}

void TimedCalls::runDue(double now) {
  const double limit = now + Clock::kDueTolerance;
  const unsigned long long seqLimit = nextSeq_;  // calls made during this pass wait for the next frame
  for (;;) {
    size_t best = calls_.size();
    for (size_t i = 0; i < calls_.size(); ++i) {
      const Call& k = calls_[i];
      if (k.seq >= seqLimit || k.due > limit) continue;
      if (best == calls_.size() || k.due < calls_[best].due || (k.due == calls_[best].due && k.seq < calls_[best].seq))
        best = i;
    }
    if (best == calls_.size()) break;
    // Copied, and the entry updated or erased before it runs, because the function may cancel
    // itself or make the vector reallocate. With interval 0.5, due 1.0 and now 2.1, it fires for
    // 1.0, 1.5 and 2.0, then waits for 2.5.
    auto fn = calls_[best].fn;
    Call& k = calls_[best];
    if (k.interval < 0)
      calls_.erase(calls_.begin() + static_cast<long>(best));
    else if (k.interval > 0)
      k.due += k.interval;  // every due time passed in this frame fires once
    else
      k.due = limit + Clock::kDueTolerance;  // a zero interval fires once per frame
    fn();
  }
}

}  // namespace eng
