/*
 * Runs one thread that turns commands into ad events, paced by the times it is given rather than a
 * clock of its own. Each public call queues a Command under mutex_; run() takes them one by one
 * and handle() files requests and countdowns or posts an event through report(). Timed answers
 * come only from settle(), set off by a Tick, while tick() blocks its caller until that is done.
 * The events then wait in the MainThreadQueue until it is drained.
 */
#include "engine/platform/ads/local_ad_worker.h"

#include <algorithm>
#include <limits>

namespace eng::ads {

namespace {
// A request made at 2.0 with latency 1 is due at 3.0, and a tick at 2.9999995 already answers it.
constexpr double kDueTolerance = 1e-6;  // as the game clock: rounding never delays an answer a frame
constexpr double kNothingDue = std::numeric_limits<double>::infinity();
}  // namespace

// thread_ is declared last, so run() starts only once the queue, mutex and generator exist.
LocalAdWorker::LocalAdWorker(LocalAdWorkerConfig config, MainThreadQueue& events)
    : config_(config),
      events_(events),
      earliestDue_(kNothingDue),
      knownEarliestDue_(kNothingDue),
      rng_(config.seed),
      thread_([this] { run(); }) {}

LocalAdWorker::~LocalAdWorker() {
  // Stop travels in the same queue, so commands sent earlier are still handled; answers not yet
  // due are dropped.
  send(command(Type::Stop, {}));
  thread_.join();
}

void LocalAdWorker::send(Command c) {
  sentSinceTick_ = true;
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(c));
  }
  wake_.notify_one();
}

void LocalAdWorker::load(Target ad, const std::string& unitId, double at) {
  Command c = command(Type::Load, std::move(ad));
  c.unitId = unitId;
  c.at = at;
  send(std::move(c));
}
void LocalAdWorker::show(Target ad, bool rewardedVideo, double at) {
  Command c = command(Type::Show, std::move(ad));
  c.at = at;
  c.rewardedVideo = rewardedVideo;
  send(std::move(c));
}
void LocalAdWorker::close(Target ad) { send(command(Type::Close, std::move(ad))); }
void LocalAdWorker::clickThrough(Target ad) { send(command(Type::Click, std::move(ad))); }
void LocalAdWorker::forget(Target ad) { send(command(Type::Forget, std::move(ad))); }

void LocalAdWorker::tick(double now) {
  // The thread would find nothing to do: no command since it last caught up,
  // and its next answer or countdown is still ahead (the same test settle() makes).
  if (!sentSinceTick_ && now + kDueTolerance < knownEarliestDue_) return;
  // Held until the wait, which releases it so the thread can take the command.
  std::unique_lock lock(mutex_);
  Command c = command(Type::Tick, {});
  c.at = now;
  c.tick = ++ticksSent_;
  uint64_t mine = c.tick;
  commands_.push_back(std::move(c));
  wake_.notify_one();
  done_.wait(lock, [&] { return ticksDone_ >= mine; });
  // Written under the same lock as ticksDone_, so it belongs to this very tick.
  knownEarliestDue_ = earliestDue_;
  sentSinceTick_ = false;
}

void LocalAdWorker::run() {
  for (;;) {
    Command c;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return !commands_.empty(); });
      c = std::move(commands_.front());
      commands_.pop_front();
    }
    if (c.type == Type::Stop) return;
    // Handled outside the lock, so the main thread can go on queueing.
    handle(c);
    if (c.type == Type::Tick) {
      double next = earliestDue();
      {
        std::lock_guard lock(mutex_);
        earliestDue_ = next;
        ticksDone_ = c.tick;
      }
      done_.notify_all();
    }
  }
}

void LocalAdWorker::report(const Target& ad, std::function<void(LocalAdTarget&)> fn) {
  events_.post([ad, fn = std::move(fn)] {
    // The ad is looked up when the event runs, not when posted: one destroyed meanwhile hears
    // nothing, and a live one is kept alive during the call.
    if (auto a = ad.lock()) fn(*a);
  });
}

void LocalAdWorker::handle(Command& c) {
  switch (c.type) {
    case Type::Load: {
      std::string failure;
      if (!config_.enabled)
        failure = "No ad network";
      else if (c.unitId.empty())
        failure = "Invalid request: no ad unit id";
      // With latency 1, a request at 10 is due at 11; a disabled network makes it due at 10, but
      // the answer still waits for a tick.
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
      // same() compares owners, which works even after the ad itself is gone.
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

void LocalAdWorker::settle(double now) {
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
  // The order also decides which request gets which random draw, so it must not vary between runs.
  std::stable_sort(due.begin(), due.end(),
                   [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  for (auto& p : due) {
    if (!p.failure.empty()) {
      report(p.ad, [why = p.failure](LocalAdTarget& a) { a.failed(why); });
    } else if (draw(rng_) < config_.fill) {
      // Draws lie in [0, 1): fill 0 never fills and fill 1 does every time. Requests that already
      // failed use up no draw.
      report(p.ad, [](LocalAdTarget& a) { a.filled(); });
    } else {
      report(p.ad, [](LocalAdTarget& a) { a.failed("No fill"); });
    }
  }
  for (auto it = countdowns_.begin(); it != countdowns_.end();) {
    if (it->due <= now + kDueTolerance) {
      // One post for both calls, so nothing can run between the payment and the closing.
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

double LocalAdWorker::earliestDue() const {
  // Stays infinite when nothing is held, which lets tick() skip until the next command.
  double next = kNothingDue;
  for (auto& p : pending_) next = std::min(next, p.due);
  for (auto& d : countdowns_) next = std::min(next, d.due);
  return next;
}

}  // namespace eng::ads
