// Every speed and memory figure of the game in one run, each beside its goal
// and, where there is one, the anchor it is measured against in the same run
// (SDL's own software renderer for the busy frame). It runs the benchmarks
// beside it (bench_launch, bench_endless_frame, bench_sdl_frame) one after
// the other and reads their JSON reports; a figure
// whose benchmark was skipped (no X server, no window manager) says why.
//
//   bench_figures            all of them (about four minutes)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/spawn_quiet.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path here() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The JSON report of one benchmark program run with a filter; null when it did not run.
json runBench(const std::string& program, const std::string& filter) {
  const fs::path out = fs::temp_directory_path() / ("skivo-figures-" + std::to_string(::getpid()) + ".json");
  std::vector<std::string> args = {(here() / program).string(), "--benchmark_filter=" + filter,
                                   "--benchmark_out_format=json", "--benchmark_out=" + out.string()};
  const pid_t pid = bench::spawnQuiet(args);
  int status = 0;
  const bool ran = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  json report;
  if (ran && fs::exists(out)) {
    FILE* f = std::fopen(out.c_str(), "r");
    if (f) {
      report = json::parse(f, nullptr, false);
      std::fclose(f);
    }
    fs::remove(out);
  }
  return report.is_discarded() ? json() : report;
}

// One benchmark's result by the start of its name, or why there is none.
struct Result {
  std::map<std::string, double> counters;
  std::string error;
  std::optional<double> get(const std::string& counter) const {
    auto it = counters.find(counter);
    return it == counters.end() ? std::nullopt : std::optional<double>(it->second);
  }
};

Result find(const json& report, const std::string& name) {
  Result r;
  if (!report.is_object() || !report.contains("benchmarks")) {
    r.error = "the benchmark did not run";
    return r;
  }
  for (const json& b : report["benchmarks"]) {
    if (b.value("name", "").rfind(name, 0) != 0) continue;
    if (b.value("error_occurred", false)) {
      r.error = b.value("error_message", "skipped");
      return r;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
      if (it.value().is_number()) r.counters[it.key()] = it.value().get<double>();
    return r;
  }
  r.error = "no result named " + name;
  return r;
}

std::string number(std::optional<double> v, int decimals) {
  if (!v) return "?";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

void row(const std::string& figure, const std::string& value, const std::string& goal, const std::string& anchor = "") {
  std::printf("| %-52s | %-28s | %-24s | %s\n", figure.c_str(), value.c_str(), goal.c_str(), anchor.c_str());
}

}  // namespace

int main() {
  std::printf("| %-52s | %-28s | %-24s | %s\n", "figure", "now", "goal", "anchor (same run)");
  std::cout << std::flush;
  const json launch = runBench("bench_launch", "WindowCpu|xvfb|HeadlessHour");
  auto windowFigure = [&](const std::string& figure, const std::string& name, const std::string& goal) {
    Result r = find(launch, name);
    row(figure, r.error.empty() ? number(r.get("cpu_percent"), 1) + " % of a core" : "skipped: " + r.error, goal);
  };
  windowFigure("window CPU, still home screen, 450x800 on Xvfb", "WindowCpu/still_home", "<= 2 %");
  windowFigure("window CPU, endless run, 450x800", "WindowCpu/endless_run", "<= 5 %");
  windowFigure("window CPU while minimised", "WindowCpu/minimised", "<= 0.5 % (nothing drawn)");
  windowFigure("window CPU while fully covered", "WindowCpu/covered", "<= 0.5 % (nothing drawn)");
  Result memory = find(launch, "PeakMemoryInPlay/xvfb");
  row("peak memory in windowed play (ads on)",
      memory.error.empty() ? number(memory.get("peak_rss_MB"), 1) + " MB" : "skipped: " + memory.error, "<= 40 MB");
  Result first = find(launch, "LaunchToFirstFrame/xvfb");
  row("exec to first drawn pixels on Xvfb",
      first.error.empty() ? number(first.get("presented_ms"), 1) + " ms presented (" +
                                number(first.get("first_frame_ms"), 1) + " ms to the runner's next line)"
                          : "skipped: " + first.error,
      "<= 50 ms");
  std::cout << std::flush;

  auto hourFigure = [&](const std::string& figure, const std::string& name, const std::string& goal) {
    Result r = find(launch, name);
    row(figure, r.error.empty() ? number(r.get("frames_per_cpu_s"), 0) + " frames per CPU s" : "skipped: " + r.error,
        goal);
  };
  hourFigure("headless autopilot, one hour of endless play", "HeadlessHour/endless", ">= 200000");
  hourFigure("the same in level mode", "HeadlessHour/level", ">= 150000");
  std::cout << std::flush;

  const json endless = runBench("bench_endless_frame", "SoftwareRenderer");
  Result drawn = find(endless, "BM_EndlessFrameSoftwareRenderer");
  const auto p50 = drawn.get("median_us"), p99 = drawn.get("p99_us");
  row("endless frame, software renderer",
      "p50 " + number(p50 ? std::optional<double>(*p50 / 1000) : std::nullopt, 2) + ", p99 " +
          number(p99 ? std::optional<double>(*p99 / 1000) : std::nullopt, 2) + " ms",
      "p50 <= 0.8, p99 <= 1.2 x p50", p50 && p99 ? "p99 / p50 = " + number(*p99 / *p50, 2) : "");
  std::cout << std::flush;

  const json busy = runBench("bench_sdl_frame", "SoftwareTarget|SdlSoftware");
  Result ours = find(busy, "SoftwareTarget"), sdl = find(busy, "SdlSoftware");
  const auto ourP99 = ours.get("p99_ms"), sdlP99 = sdl.get("p99_ms");
  row("busy frame 720x1280", "p99 " + number(ourP99, 2) + " ms", "p99 <= 2 ms, >= 15x SDL's",
      "SDL's software renderer p99 " + number(sdlP99, 2) + " ms" +
          (ourP99 && sdlP99 && *ourP99 > 0 ? ", ours " + number(*sdlP99 / *ourP99, 1) + "x faster" : ""));
  return 0;
}
