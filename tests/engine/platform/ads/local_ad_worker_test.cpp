// The local network's thread as the frame loop drives it: every answer and
// countdown reaches the main thread on the frame it falls due, while the frames
// in between skip the wait for the thread. The same cases run (as OneThread.*)
// with the web build's carrier, which runs the steps on the main thread.
#include "engine/platform/ads/local_ad_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::ads::LocalAdWorker;
using eng::ads::LocalAdWorkerConfig;
using eng::ads::MainThreadQueue;

// Writes down what the thread tells it, with the frame it arrived on.
class RecordingTarget : public eng::ads::LocalAdTarget {
 public:
  explicit RecordingTarget(const int& frame) : frame_(frame) {}
  std::vector<std::string> log;
  void filled() override { note("filled"); }
  void failed(const std::string& why) override { note("failed " + why); }
  void opened() override { note("opened"); }
  void rewarded() override { note("rewarded"); }
  void finished() override { note("finished"); }
  void closed() override { note("closed"); }
  void left() override { note("left"); }

 private:
  void note(const std::string& what) { log.push_back(what + " @" + std::to_string(frame_)); }
  const int& frame_;
};

LocalAdWorkerConfig config(double latency, double reward, double fill = 1) {
  LocalAdWorkerConfig c;
  c.latency = latency;
  c.reward = reward;
  c.fill = fill;
  return c;
}

// A headless frame loop around a worker: the clock advances by sums of 1/60 s,
// as the game's does, so due times land within rounding of a frame's time.
class WorkerFrames : public testing::Test {
 protected:
  void make(LocalAdWorkerConfig c) { worker = std::make_unique<LocalAdWorker>(c, queue); }
  std::shared_ptr<RecordingTarget> target() { return std::make_shared<RecordingTarget>(frame); }
  // Step 1 of the next frame: the thread catches up, then its reports run.
  void nextFrame() {
    ++frame;
    now += 1.0 / 60;
    worker->tick(now);
    queue.drain();
  }
  void runTo(int lastFrame) {
    while (frame < lastFrame) nextFrame();
  }

  MainThreadQueue queue;
  std::unique_ptr<LocalAdWorker> worker;
  int frame = 0;
  double now = 0;
};

TEST_F(WorkerFrames, AnswersArriveOnTheFrameTheyFallDueAndTheFramesBetweenDoNotWait) {
  make(config(0.5, 5));
  auto a = target(), b = target();
  runTo(60);                     // t = 1.0 (by sums: a hair under or over)
  worker->load(a, "unit", now);  // due at 1.5 s: frame 90
  runTo(78);                     // t = 1.3
  worker->load(b, "unit", now);  // due at 1.8 s: frame 108
  uint64_t before = worker->handshakes();
  runTo(200);
  EXPECT_EQ(a->log, (std::vector<std::string>{"filled @90"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"filled @108"}));
  // Waited on: the frame after the second request, and the two due frames.
  EXPECT_EQ(worker->handshakes() - before, 3u);
}

TEST_F(WorkerFrames, AShownVideoOpensOnTheNextFrameAndPaysWhenItsCountdownEnds) {
  make(config(0, 2));
  auto v = target();
  runTo(30);
  worker->load(v, "unit", now);
  nextFrame();  // latency 0: answered on the next frame
  runTo(60);
  worker->show(v, true, now);  // pays at t = 3.0: frame 180
  runTo(400);
  EXPECT_EQ(v->log, (std::vector<std::string>{"filled @31", "opened @61", "rewarded @180", "finished @180"}));
}

TEST_F(WorkerFrames, AClosedVideoAndAForgottenRequestAreNoLongerAwaited) {
  make(config(1, 3));
  auto v = target(), gone = target();
  worker->load(gone, "unit", now);  // due at 1 s, but forgotten first
  worker->load(v, "unit", now);
  runTo(30);
  worker->forget(gone);
  runTo(60);
  worker->show(v, true, now);
  runTo(90);
  worker->close(v);  // before its countdown (t = 4.0) ends: no reward
  runTo(91);
  uint64_t before = worker->handshakes();
  runTo(600);
  EXPECT_TRUE(gone->log.empty());
  EXPECT_EQ(v->log, (std::vector<std::string>{"filled @60", "opened @61", "closed @91"}));
  EXPECT_EQ(worker->handshakes(), before) << "nothing is left to wait for";
}

TEST_F(WorkerFrames, TheSameRequestsGiveTheSameAnswersOnTheSameFrames) {
  auto play = [&] {
    frame = 0;
    now = 0;
    make(config(0.25, 5, 0.5));
    std::vector<std::shared_ptr<RecordingTarget>> ads;
    for (int i = 0; i < 40; ++i) {
      ads.push_back(target());
      worker->load(ads.back(), "unit", now);
      runTo(frame + 7 + i % 5);
    }
    runTo(frame + 60);
    std::vector<std::string> all;
    for (auto& t : ads) all.insert(all.end(), t->log.begin(), t->log.end());
    return all;
  };
  auto first = play(), second = play();
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(first, second);
  // The fill is drawn: both answers occur.
  auto count = [&](const std::string& prefix) {
    return std::count_if(first.begin(), first.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  };
  EXPECT_GT(count("filled"), 5);
  EXPECT_GT(count("failed No fill"), 5);
}

}  // namespace
