#pragma once
// Where the local ad network's steps (local_ad_steps.h) run: on a thread of
// the network's own, as a real ad SDK reports from one (local_ad_worker.cpp),
// or, in a build with one thread (the web's, local_ad_worker.web.cpp), on the
// main thread as the commands are made. Either way the reports wait in the
// main thread's queue, so the game sees the same events on the same frames.
//
// The main thread's calls arrive as commands in the order they were made;
// tick(now) lets the steps catch up to a moment of the network's clock and
// returns once they have, so what they report is the same on every run. Most
// frames nothing is due: each catch-up tells when the next answer or countdown
// falls, and tick() skips the catch-up until then unless a command went out
// meanwhile.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/ads/local_ad_steps.h"
#include "engine/platform/ads/main_thread_queue.h"

namespace eng::ads {

class LocalAdWorker {
 public:
  LocalAdWorker(LocalAdWorkerConfig config, MainThreadQueue& events);
  ~LocalAdWorker();  // stops and joins the thread, if there is one
  LocalAdWorker(const LocalAdWorker&) = delete;
  LocalAdWorker& operator=(const LocalAdWorker&) = delete;

  using Target = LocalAdSteps::Target;
  // Commands, from the main thread; `at` is the network's clock when made.
  void load(Target ad, const std::string& unitId, double at) {
    Command c = LocalAdSteps::command(Type::Load, std::move(ad));
    c.unitId = unitId;
    c.at = at;
    send(std::move(c));
  }
  void show(Target ad, bool rewardedVideo, double at) {
    Command c = LocalAdSteps::command(Type::Show, std::move(ad));
    c.at = at;
    c.rewardedVideo = rewardedVideo;
    send(std::move(c));
  }
  void close(Target ad) { send(LocalAdSteps::command(Type::Close, std::move(ad))); }
  void clickThrough(Target ad) { send(LocalAdSteps::command(Type::Click, std::move(ad))); }
  void forget(Target ad) { send(LocalAdSteps::command(Type::Forget, std::move(ad))); }  // a destroyed ad
  // Returns once the steps have handled every earlier command and everything
  // due by now; returns at once when no command went out since the last
  // catch-up and nothing is due yet.
  void tick(double now);

  // The thread the steps run on and report from.
  std::thread::id threadId() const;
  // Main thread: how many ticks caught up (the others skipped it).
  uint64_t handshakes() const;

 private:
  using Command = LocalAdSteps::Command;
  using Type = LocalAdSteps::Type;
  void send(Command c);

  struct Carrier;  // defined by the file the build chooses
  std::unique_ptr<Carrier> carrier_;
};

}  // namespace eng::ads
