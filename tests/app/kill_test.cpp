// The real game killed with SIGKILL at the moments that write progress: a coin
// picked up, a new best, a video's coin count-up, a purchase, and any frame.
// Ten kills; tools/kill runs a hundred and reports the figure.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/kill_run.h"

namespace {

using test::KillMoment;

TEST(Kill, NoCoinOrBestPrintedBeforeAKillIsLostAndTheStoreStaysWhole) {
  const auto work = test::makeTempDir("skivo-kill-");
  const KillMoment moments[] = {KillMoment::CoinPickup, KillMoment::BestScore, KillMoment::CoinVideoCountUp,
                                KillMoment::Purchase, KillMoment::AnyFrame};
  for (int i = 0; i < 10; ++i) {
    const KillMoment m = moments[i % 5];
    const uint64_t seed = 100 + uint64_t(i);
    test::KillReport r = test::killOnce(SKIVO_BIN, work, m, seed);
    EXPECT_EQ(r.problem, "") << test::momentName(m) << ", seed " << seed << ", killed after frame "
                             << r.killedAfterFrame;
  }
  std::filesystem::remove_all(work);
}

}  // namespace
