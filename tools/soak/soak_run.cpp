// An hour of game time of autopilot play of the real game (point it at the
// sanitizer build), printing per minute the live objects and the resident and
// peak memory of the process.
//
// Usage: skivo_soak_run SKIVO_BINARY [MINUTES] [SEED]   (defaults 60 and 21)
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/harness.h"
#include "support/soak_run.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SKIVO_BINARY [MINUTES] [SEED]\n", argv[0]);
    return 2;
  }
  const int minutes = argc > 2 ? std::atoi(argv[2]) : 60;
  const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 21;
  const auto work = test::makeTempDir("skivo-soak-run-");
  test::SoakResult r = test::soak(argv[1], work, minutes, seed);
  std::filesystem::remove_all(work);
  std::printf("minute  frame    objects  rss_kB  peak_kB  score\n");
  for (auto& m : r.minutes)
    std::printf("%6d  %7llu  %7d  %6ld  %7ld  %5d\n", m.minute, (unsigned long long)m.frame, m.objects, m.rssKb,
                m.peakKb, m.score);
  std::printf("exit %d after %zu of %d minutes\n", r.exitCode, r.minutes.size(), minutes);
  if (r.exitCode != 0) std::fprintf(stderr, "%s\n", r.stderrTail.c_str());
  return r.exitCode == 0 && int(r.minutes.size()) == minutes ? 0 : 1;
}
