/*
 * Turns the commands given to handle() into events for ads. A Load becomes a pending answer and a
 * rewarded video's Show a countdown, each with a due time; a Tick passes its time to settle(),
 * which reports and removes what has come due. Whatever is reported goes through report() into the
 * main thread's queue, so no ad is called from here directly.
 */
#include "engine/platform/ads/local_ad_steps.h"

#include <algorithm>
#include <limits>

namespace eng::ads {

LocalAdSteps::LocalAdSteps(LocalAdWorkerConfig config, MainThreadQueue& events)
    : config_(config), events_(events), rng_(config.seed) {}

// The weak pointer is locked when the queue runs the callback, not when it is posted, so an ad
// that has gone by then is skipped.
void LocalAdSteps::report(const Target& ad, std::function<void(LocalAdTarget&)> fn) {
  events_.post([ad, fn = std::move(fn)] {
    if (auto a = ad.lock()) fn(*a);
  });
}

void LocalAdSteps::handle(const Command& c) {
  switch (c.type) {
    case Type::Load: {
      std::string failure;
      if (!config_.enabled)
        failure = "No ad network";
      else if (c.unitId.empty())
        failure = "Invalid request: no ad unit id";
      // A request already known to fail still waits for a tick. With latency 1, a load at 10 is
      // due at 11, bad unit id or not; with the network disabled it is due at 10.
      double due = c.at + (config_.enabled ? config_.latency : 0);
      pending_.push_back({c.ad, due, seq_++, failure});
      break;
    }
    case Type::Show:
      report(c.ad, [](LocalAdTarget& a) { a.opened(); });
      if (c.rewardedVideo) countdowns_.push_back({c.ad, c.at + config_.reward});
      break;
    case Type::Close:
      // Closed before the countdown ended: the video pays nothing.
      std::erase_if(countdowns_, [&](const Countdown& d) { return same(d.ad, c.ad); });
      report(c.ad, [](LocalAdTarget& a) { a.closed(); });
      break;
    case Type::Click:
      report(c.ad, [](LocalAdTarget& a) { a.left(); });
      break;
    case Type::Forget:
      // Matching by owner works even when the ad has already expired. Reports already posted are
      // not withdrawn.
      std::erase_if(pending_, [&](const Pending& p) { return same(p.ad, c.ad); });
      std::erase_if(countdowns_, [&](const Countdown& d) { return same(d.ad, c.ad); });
      break;
    case Type::Tick:
      settle(c.at);
      break;
    case Type::Stop:
      break;
  }
}

void LocalAdSteps::settle(double now) {
  // Answers due by now, earliest first (requests made together: in request order).
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= now + kDueTolerance) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  // Draws lie in [0, 1), so a fill of 1 accepts each and 0 none. Known failures use no draw, and
  // the sorted order fixes which request gets which number.
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  for (auto& p : due) {
    if (!p.failure.empty()) {
      report(p.ad, [why = p.failure](LocalAdTarget& a) { a.failed(why); });
    } else if (draw(rng_) < config_.fill) {
      report(p.ad, [](LocalAdTarget& a) { a.filled(); });
    } else {
      report(p.ad, [](LocalAdTarget& a) { a.failed("No fill"); });
    }
  }
  for (auto it = countdowns_.begin(); it != countdowns_.end();) {
    if (it->due <= now + kDueTolerance) {
      // Both calls share one callback, so no other event can come between the reward and the
      // closing.
      report(it->ad, [](LocalAdTarget& a) {
        a.rewarded();
        a.finished();
      });
      it = countdowns_.erase(it);
    } else {
      ++it;
    }
  }
}

double LocalAdSteps::earliestDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (auto& p : pending_) next = std::min(next, p.due);
  for (auto& d : countdowns_) next = std::min(next, d.due);
  return next;
}

}  // namespace eng::ads
