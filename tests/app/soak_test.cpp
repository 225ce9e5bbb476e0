// Five minutes of game time of autopilot play: the game ends cleanly (under the
// sanitizer build, with no report) and its live objects stay level after the
// first minute. The hour-long form is tools/soak; both print the figures.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/harness.h"
#include "support/soak_run.h"

namespace {

TEST(Soak, FiveMinutesOfPlayEndCleanlyWithLiveObjectsLevel) {
  const auto work = test::makeTempDir("skivo-soak-");
  test::SoakResult r = test::soak(SKIVO_BIN, work, 5, 21);
  std::filesystem::remove_all(work);
  ASSERT_EQ(r.minutes.size(), 5u) << r.stderrTail;
  EXPECT_EQ(r.exitCode, 0) << r.stderrTail;
  EXPECT_EQ(r.stderrTail.find("Sanitizer"), std::string::npos) << r.stderrTail;
  for (auto& m : r.minutes)
    std::printf("minute %d: frame %llu, %d live objects, %ld kB resident, %ld kB at most\n", m.minute,
                (unsigned long long)m.frame, m.objects, m.rssKb, m.peakKb);
  // The road is laid and cleared as the car drives: a level count, not a growing one.
  const int first = r.minutes[0].objects;
  for (auto& m : r.minutes) EXPECT_LE(m.objects, first * 2 + 100) << "minute " << m.minute;
  EXPECT_EQ(r.minutes.back().frame, 8 * 60 + 5 * 3600u) << "the game fell behind its script";
  EXPECT_TRUE(std::any_of(r.minutes.begin(), r.minutes.end(), [](auto& m) { return m.score > 0; }))
      << "the autopilot never drove";
}

}  // namespace
