// A hundred SIGKILLs of the real game at the moments that write progress (a
// coin picked up, a new best, a video's coin count-up, a purchase, any frame),
// each checked as the suite's kill test checks its ten: the store passes the
// integrity check, the game starts again, nothing printed before the kill is lost.
//
// Usage: skivo_kill_run [KILLS] [FIRST_SEED]   (defaults 100 and 1000)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/harness.h"
#include "support/kill_run.h"

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 100;
  const uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000;
  const auto work = test::makeTempDir("skivo-kill-run-");
  const test::KillMoment moments[] = {test::KillMoment::CoinPickup, test::KillMoment::BestScore,
                                      test::KillMoment::CoinVideoCountUp, test::KillMoment::Purchase,
                                      test::KillMoment::AnyFrame};
  std::map<std::string, std::pair<int, int>> byMoment;  // kills, failures
  int failures = 0;
  for (int i = 0; i < kills; ++i) {
    const auto m = moments[i % 5];
    const uint64_t seed = firstSeed + uint64_t(i);
    test::KillReport r = test::killOnce(SKIVO_BIN, work, m, seed);
    auto& tally = byMoment[test::momentName(m)];
    ++tally.first;
    if (!r.problem.empty()) {
      ++tally.second;
      ++failures;
      std::printf("FAIL %s seed %llu after frame %llu: %s\n", test::momentName(m), (unsigned long long)seed,
                  (unsigned long long)r.killedAfterFrame, r.problem.c_str());
    }
  }
  std::filesystem::remove_all(work);
  for (auto& [name, t] : byMoment) std::printf("%-15s %3d kills, %d lost anything\n", name.c_str(), t.first, t.second);
  std::printf("%d kills: %d with the store whole, the game starting and nothing printed lost\n", kills,
              kills - failures);
  return failures == 0 ? 0 : 1;
}
