/*
 * Plays one long autopilot run and records a sample for each minute of game time. The whole script
 * is sent at the start, so the game runs on while the test reads, and memory is measured shortly
 * after each dump rather than exactly at it. Progress figures come from the dump, memory from
 * /proc.
 */
#include "soak_run.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "child_process.h"
#include "live_child.h"

namespace test {
namespace {

// VmRSS and VmHWM of a process, in kB.
void memoryOf(pid_t pid, long* rss, long* peak) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    std::istringstream in(line);
    std::string name;
    long kb = 0;
    in >> name >> kb;
    // Values the file does not give are left as the caller set them.
    if (name == "VmRSS:") *rss = kb;
    if (name == "VmHWM:") *peak = kb;
  }
}

}  // namespace

SoakResult soak(const std::string& exe, const std::filesystem::path& work, int minutes, uint64_t seed) {
  SoakResult result;
  const auto data = work / "soak-data";
  LiveChild game({exe, "--headless", "--seed", std::to_string(seed), "--data-dir", data.string(), "--script", "-"},
                 work / "soak.stderr");
  std::string script = "wait 8\nautopilot on\n";
  for (int m = 1; m <= minutes; ++m) script += "wait 60\ndump\n";
  game.send(script);
  game.closeInput();
  for (int m = 1; m <= minutes; ++m) {
    auto line = game.readLine();
    // A game that ends early or goes idle leaves fewer samples than minutes asked for.
    if (!line) break;
    SoakMinute s;
    memoryOf(game.pid(), &s.rssKb, &s.peakKb);
    // The kernel folds a passing high into its mark only now and then: keep our own.
    if (!result.minutes.empty()) s.peakKb = std::max(s.peakKb, result.minutes.back().peakKb);
    // With an earlier peak of 900, a mark of 880 and 910 in use now, the peak becomes 910.
    s.peakKb = std::max(s.peakKb, s.rssKb);
    nlohmann::json d = nlohmann::json::parse(*line);
    s.minute = m;
    s.frame = d["frame"];
    s.objects = d["objects"];
    s.score = d["score"];
    result.minutes.push_back(s);
  }
  result.exitCode = game.wait();
  const std::string err = slurp(work / "soak.stderr");
  // Keeps the last 4000 bytes: 5000 bytes are cut from offset 1000, shorter text is kept whole.
  result.stderrTail = err.substr(err.size() > 4000 ? err.size() - 4000 : 0);
  return result;
}

}  // namespace test
