/*
 * Checks the queue that carries callbacks from other threads to the one that drains it: drain()
 * runs them in arrival order on the calling thread and returns how many ran, and what a running
 * callback posts is left for the next drain().
 */
#include "engine/platform/ads/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsWhatOtherThreadsPostedInArrivalOrderOnTheDrainingThread) {
  eng::ads::MainThreadQueue q;
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread a([&] {
    for (int i = 0; i < 100; ++i)
      q.post([&, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  // Joining a before b starts fixes the arrival order, so 100 must come last.
  a.join();
  std::thread b([&] { q.post([&] { order.push_back(100); }); });
  b.join();
  EXPECT_EQ(q.drain(), 101u);
  ASSERT_EQ(order.size(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueue, WhatACallbackPostsWaitsForTheNextDrain) {
  eng::ads::MainThreadQueue q;
  int runs = 0;
  std::function<void()> again = [&] {
    ++runs;
    q.post(again);
  };
  q.post(again);
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(q.pending(), 1u);
}

}  // namespace
