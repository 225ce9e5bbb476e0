#pragma once
// Long autopilot play of the real game (the sanitizer build, for a soak), with
// the live objects the game reports and the memory the process holds sampled
// once a minute of game time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct SoakMinute {
  int minute = 0;
  uint64_t frame = 0;
  int objects = 0;  // live objects the game reports
  long rssKb = 0;   // resident memory now
  long peakKb = 0;  // the most resident memory so far
  int score = 0;    // the score of the run being played
};

struct SoakResult {
  std::vector<SoakMinute> minutes;
  int exitCode = -1;
  std::string stderrTail;  // the end of the game's log (a sanitizer report lands here)
};

SoakResult soak(const std::string& exe, const std::filesystem::path& work, int minutes, uint64_t seed);

}  // namespace test
