#pragma once
// What the local ad network decides, one command at a time: it answers
// requests once their latency has passed (drawing whether each fills), counts
// rewarded videos down, and reports every event by posting to the main
// thread's queue. It holds no thread of its own: LocalAdWorker runs it on the
// network's thread, or, in a build with one thread, on the caller's.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/ads/main_thread_queue.h"

namespace eng::ads {

// What the network tells an ad; each runs on the main thread.
class LocalAdTarget {
 public:
  virtual ~LocalAdTarget() = default;
  virtual void filled() = 0;
  virtual void failed(const std::string& why) = 0;
  virtual void opened() = 0;    // shown: opening (and started, for videos)
  virtual void rewarded() = 0;  // a video played to its end
  virtual void finished() = 0;  // a video closed itself after paying
  virtual void closed() = 0;    // the player closed it
  virtual void left() = 0;      // the player followed it out of the app
};

struct LocalAdWorkerConfig {
  bool enabled = true;
  double fill = 1;
  double latency = 1;
  double reward = 5;
  uint64_t seed = 1;
};

class LocalAdSteps {
 public:
  using Target = std::weak_ptr<LocalAdTarget>;
  enum class Type { Load, Show, Close, Click, Forget, Tick, Stop };
  struct Command {
    Type type = Type::Tick;
    Target ad;
    std::string unitId;
    double at = 0;  // the network's clock when the command was made (Load, Show, Tick)
    bool rewardedVideo = false;
    uint64_t tick = 0;  // which catch-up a Tick is, for the thread's handshake
  };
  static Command command(Type type, Target ad) {
    Command c;
    c.type = type;
    c.ad = std::move(ad);
    return c;
  }
  static constexpr double kDueTolerance = 1e-6;  // as the game clock: rounding never delays an answer a frame

  LocalAdSteps(LocalAdWorkerConfig config, MainThreadQueue& events);

  // Handles one command; a Tick reports everything due by its time.
  void handle(const Command& c);
  // The earliest due time of an answer or countdown held; infinity when none.
  double earliestDue() const;

 private:
  struct Pending {
    Target ad;
    double due;
    uint64_t seq;
    std::string failure;  // empty: the fill is drawn when due
  };
  struct Countdown {
    Target ad;
    double due;
  };

  void settle(double now);
  void report(const Target& ad, std::function<void(LocalAdTarget&)> fn);
  static bool same(const Target& a, const Target& b) { return !a.owner_before(b) && !b.owner_before(a); }

  LocalAdWorkerConfig config_;
  MainThreadQueue& events_;
  std::vector<Pending> pending_;
  std::vector<Countdown> countdowns_;
  std::mt19937_64 rng_;
  uint64_t seq_ = 0;
};

}  // namespace eng::ads
