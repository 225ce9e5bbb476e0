#pragma once
// The local ad network's own thread: it answers requests once their latency has
// passed (drawing whether each fills), counts rewarded videos down, and reports
// every event by posting to the main thread's queue. The main thread's calls
// arrive as commands in the order they were made; tick(now) lets the thread
// catch up to a moment of the network's clock and returns once it has, so
// what it reports is the same on every run. Most frames nothing is due: the
// thread tells, with each catch-up, when its next answer or countdown falls,
// and tick() skips the wait until then unless a command went out meanwhile.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ads/main_thread_queue.h"

namespace eng::ads {

// What the worker tells an ad; each runs on the main thread.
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

class LocalAdWorker {
 public:
  LocalAdWorker(LocalAdWorkerConfig config, MainThreadQueue& events);
  ~LocalAdWorker();  // stops and joins the thread
  LocalAdWorker(const LocalAdWorker&) = delete;
  LocalAdWorker& operator=(const LocalAdWorker&) = delete;

  using Target = std::weak_ptr<LocalAdTarget>;
  // Commands, from the main thread; `at` is the network's clock when made.
  void load(Target ad, const std::string& unitId, double at);
  void show(Target ad, bool rewardedVideo, double at);
  void close(Target ad);
  void clickThrough(Target ad);
  void forget(Target ad);  // a destroyed ad: drop its pending answers
  // Blocks until the thread has handled every earlier command and everything
  // due by now; returns at once when no command went out since the last
  // catch-up and nothing is due yet.
  void tick(double now);

  std::thread::id threadId() const { return thread_.get_id(); }
  // Main thread: how many ticks waited for the thread (the others skipped it).
  uint64_t handshakes() const { return ticksSent_; }

 private:
  enum class Type { Load, Show, Close, Click, Forget, Tick, Stop };
  struct Command {
    Type type = Type::Tick;
    Target ad;
    std::string unitId;
    double at = 0;
    bool rewardedVideo = false;
    uint64_t tick = 0;
  };
  static Command command(Type type, Target ad) {
    Command c;
    c.type = type;
    c.ad = std::move(ad);
    return c;
  }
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

  void send(Command c);
  void run();
  void handle(Command& c);
  void settle(double now);
  double earliestDue() const;
  void report(const Target& ad, std::function<void(LocalAdTarget&)> fn);
  static bool same(const Target& a, const Target& b) { return !a.owner_before(b) && !b.owner_before(a); }

  LocalAdWorkerConfig config_;
  MainThreadQueue& events_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Command> commands_;
  uint64_t ticksSent_ = 0, ticksDone_ = 0;
  // Under the mutex: the earliest due time of what the thread holds, as of its last tick.
  double earliestDue_;

  // Main thread only: whether a command went out since the last catch-up, and
  // the thread's earliest due time as that catch-up left it (nothing but a
  // command changes what the thread holds, so it stays true until one does).
  bool sentSinceTick_ = false;
  double knownEarliestDue_;

  // Owned by the worker thread.
  std::vector<Pending> pending_;
  std::vector<Countdown> countdowns_;
  std::mt19937_64 rng_;
  uint64_t seq_ = 0;

  std::thread thread_;
};

}  // namespace eng::ads
