// Whole-program figures of the desktop game, measured on the built `skivo`
// started as a child process, as a player starts it:
//
//   LaunchToFirstFrame   from starting the process to its first drawn frame.
//                        The child runs the script "dump / frames 1 / dump": the
//                        first line comes when the game has booted and its first
//                        frame is about to be drawn (ready_ms), the second once
//                        that frame is on screen (first_frame_ms; an upper bound:
//                        the window holds the next frame to the 1/60 s mark).
//                        presented_ms: when the window's log says the first frame
//                        was presented (its first drawn pixels). Medians of 10
//                        launches, each with a fresh data folder.
//   PeakMemoryInPlay     peak resident memory (the child's getrusage maxrss) over a
//                        session: the splash, then an endless run with the built-in
//                        player at the wheel for 20 s, ads on.
//   WindowCpu            the share of one core the window takes, from the child's
//                        own CPU time (user + system, every thread) over 10 s of
//                        wall time: on the still home screen, in an endless run
//                        with the built-in player, and on the home screen minimised
//                        or fully covered by another window (under a window manager
//                        of its own, where openbox, xdotool and xmessage are installed).
//   HeadlessHour         frames per CPU second of the headless runner over an hour
//                        of play (216,000 frames) with the built-in player, in the
//                        endless mode and in the level mode, from the child's CPU
//                        time between a dump just after the start and one at the end.
//
// The window figures run on SDL's dummy video driver and, where Xvfb is installed, on an X
// server of its own (the window takes SDL's GPU renderer where the machine has a
// GPU, our CPU rasteriser otherwise; the log line "window: ... drawing with"
// says which). The binary is ../skivo beside this benchmark's folder, or $SKIVO_BIN.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/spawn_quiet.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path skivoBinary() {
  if (const char* bin = std::getenv("SKIVO_BIN")) return bin;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "skivo";
}

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path p = fs::path(dirs.substr(start, end - start)) / name;
    if (end > start && ::access(p.c_str(), X_OK) == 0) return p;
    start = end + 1;
  }
  return {};
}

using bench::spawnQuiet;

// Runs a tool to its end with DISPLAY set: its standard output, or nullopt when it failed.
std::optional<std::string> runTool(const std::vector<std::string>& args, const std::string& display) {
  std::vector<std::string> env = {display}, copy = args;
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// An X server of our own, stopped when the benchmark ends; the one that minimises
// windows has a window manager (openbox) on it.
class XServer {
 public:
  static XServer& get() {
    static XServer server(false);
    return server;
  }
  static XServer& withWindowManager() {
    static XServer server(true);
    return server;
  }
  bool ok() const { return pid_ > 0; }
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }
  ~XServer() {
    stop(wm_);
    stop(pid_);
  }

 private:
  explicit XServer(bool windowManager) {
    std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
      error_ = "Xvfb is not installed";
      return;
    }
    for (int n = 90; n < 140 && pid_ <= 0; ++n) {
      const std::string number = std::to_string(n);
      if (fs::exists(fs::path("/tmp") / (".X" + number + "-lock"))) continue;
      display_ = std::string(":").append(number);
      // -noreset: a desktop's X server stays as it is while the session's own
      // programs are connected; left to reset whenever its last client goes,
      // Xvfb made each launch wait ~20 ms for the reset the one before caused.
      pid_ = spawnQuiet({xvfb, display_, "-noreset", "-screen", "0", "1024x900x24", "-nolisten", "tcp"});
      if (pid_ <= 0) break;
      const fs::path socket = fs::path("/tmp/.X11-unix") / ("X" + number);
      for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (fs::exists(socket)) break;
      stop(pid_);
      pid_ = 0;
    }
    if (pid_ <= 0) {
      error_ = "no X server would start";
      return;
    }
    if (!windowManager) return;
    std::string openbox = findOnPath("openbox");
    if (openbox.empty() || findOnPath("xdotool").empty()) {
      error_ = "minimising needs openbox and xdotool, not both installed";
      stop(pid_);
      pid_ = 0;
      return;
    }
    std::vector<std::string> env = {"DISPLAY=" + display_, "HOME=" + fs::temp_directory_path().string()};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    wm_ = spawnQuiet({openbox, "--sm-disable"}, envp.data());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // it takes over the screen
  }
  pid_t pid_ = 0, wm_ = 0;
  std::string display_, error_;
};

enum class Display { Dummy, Xvfb, XvfbWithWindowManager };

XServer& server(Display display) {
  return display == Display::XvfbWithWindowManager ? XServer::withWindowManager() : XServer::get();
}

struct ChildRun {
  bool ok = false;
  double presentedMs = -1;        // when the log said the first frame was presented (with SKIVO_LOG=debug)
  std::vector<double> lineMs;     // when each line of standard output arrived, from the start
  std::vector<double> lineCpuMs;  // the child's CPU time (user + system) then
  double peakRssMb = 0;
  int exitCode = -1;
};

// The CPU time a running process has used so far, every thread, in milliseconds.
double processCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t end = stat.rfind(')');  // the command name may hold spaces
  if (end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Called with the child's process id as each line of its output arrives (0 first).
using LineHook = std::function<void(pid_t, size_t)>;

// Runs skivo with the script on the display, timing its output lines.
ChildRun runSkivo(Display display, const std::string& script, const std::vector<std::string>& extraArgs = {},
                  const LineHook& onLine = {}, bool watchLog = false) {
  ChildRun run;
  fs::path dir = fs::temp_directory_path() / ("skivo-launch-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (watchLog && std::string_view(*e).rfind("SKIVO_LOG=", 0) == 0) continue;
    std::string_view v(*e);
    if (v.rfind("SDL_VIDEODRIVER=", 0) && v.rfind("SDL_AUDIODRIVER=", 0) && v.rfind("DISPLAY=", 0)) env.emplace_back(v);
  }
  env.emplace_back("SDL_AUDIODRIVER=dummy");          // a mixer that runs, as with a sound card
  if (watchLog) env.emplace_back("SKIVO_LOG=debug");  // each presented frame is logged
  if (display == Display::Dummy)
    env.emplace_back("SDL_VIDEODRIVER=dummy");
  else
    env.emplace_back("DISPLAY=" + server(display).display());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string bin = skivoBinary();
  std::vector<std::string> args = {bin, "--data-dir", (dir / "data").string(),      "--seed",
                                   "5", "--script",   (dir / "script.txt").string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2], err[2] = {-1, -1};
  if (pipe(out) != 0) return run;
  if (watchLog && pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  if (watchLog) {
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, err[0]);
  } else {
    posix_spawn_file_actions_addopen(&fa, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  pid_t pid = 0;
  const auto start = Clock::now();
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (err[1] >= 0) close(err[1]);
  if (rc != 0) {
    close(out[0]);
    if (err[0] >= 0) close(err[0]);
    return run;
  }
  char buf[4096];
  std::string log;
  const std::string presented = "window: presented frame 1";  // then " at W x H px", or the line's end
  for (bool outOpen = true, errOpen = err[0] >= 0; outOpen || errOpen;) {
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) break;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (fds[1].revents) {
      ssize_t n = read(err[0], buf, sizeof buf);
      if (n <= 0) {
        errOpen = false;
      } else if (run.presentedMs < 0) {
        log.append(buf, static_cast<size_t>(n));
        for (size_t at = log.find(presented); at != std::string::npos && run.presentedMs < 0;
             at = log.find(presented, at + 1))
          if (at + presented.size() < log.size() &&
              !std::isdigit(static_cast<unsigned char>(log[at + presented.size()])))
            run.presentedMs = ms;  // frame 1, not 10 or 100
      }
    }
    if (!fds[0].revents) continue;
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) {
      outOpen = false;
      continue;
    }
    for (ssize_t i = 0; i < n; ++i)
      if (buf[i] == '\n') {
        run.lineMs.push_back(ms);
        run.lineCpuMs.push_back(processCpuMs(pid));
        if (onLine) onLine(pid, run.lineMs.size() - 1);
      }
  }
  close(out[0]);
  if (err[0] >= 0) close(err[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  run.ok = run.exitCode == 0;
  fs::remove_all(dir);
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool usable(benchmark::State& state, Display display) {
  if (!fs::exists(skivoBinary())) {
    state.SkipWithError(("no skivo binary at " + skivoBinary().string()).c_str());
    return false;
  }
  if (display != Display::Dummy && !server(display).ok()) {
    state.SkipWithError(server(display).error().c_str());
    return false;
  }
  return true;
}

void LaunchToFirstFrame(benchmark::State& state, Display display) {
  if (!usable(state, display)) return;
  std::vector<double> ready, first, presented, rss;
  for (auto _ : state) {
    ChildRun r = runSkivo(display, "dump\nframes 1\ndump\n", {}, {}, /*watchLog=*/true);
    if (!r.ok || r.lineMs.size() != 2) {
      state.SkipWithError("skivo did not run the launch script");
      return;
    }
    ready.push_back(r.lineMs[0]);
    first.push_back(r.lineMs[1]);
    presented.push_back(r.presentedMs);
    rss.push_back(r.peakRssMb);
    state.SetIterationTime(r.lineMs[1] / 1000);
  }
  state.counters["ready_ms"] = median(ready);
  state.counters["first_frame_ms"] = median(first);
  state.counters["first_frame_max_ms"] = *std::max_element(first.begin(), first.end());
  state.counters["presented_ms"] = median(presented);
  state.counters["peak_rss_MB"] = median(rss);
}

void PeakMemoryInPlay(benchmark::State& state, Display display) {
  if (!usable(state, display)) return;
  for (auto _ : state) {
    ChildRun r = runSkivo(display, "wait 8\nautopilot on\nwait 21\ndump\n");
    if (!r.ok || r.lineMs.size() != 1) {
      state.SkipWithError("skivo did not run the play script");
      return;
    }
    state.counters["peak_rss_MB"] = r.peakRssMb;
    state.SetIterationTime(r.lineMs[0] / 1000);
  }
}

enum class WindowScene { StillHome, EndlessRun, Minimised, Covered };

// The child's CPU time over the wall time between two of its output lines, in % of a core.
double cpuShare(const ChildRun& r, size_t from, size_t to) {
  return 100 * (r.lineCpuMs[to] - r.lineCpuMs[from]) / (r.lineMs[to] - r.lineMs[from]);
}

void WindowCpu(benchmark::State& state, WindowScene scene) {
  const bool hidden = scene == WindowScene::Minimised || scene == WindowScene::Covered;
  const Display display = hidden ? Display::XvfbWithWindowManager : Display::Xvfb;
  if (!usable(state, display)) return;
  const std::string xmessage = findOnPath("xmessage");
  if (scene == WindowScene::Covered && xmessage.empty()) {
    state.SkipWithError("covering the window needs xmessage, not installed");
    return;
  }
  // Each script measures between its last two lines.
  const char* script = "wait 8\ndump\nwait 10\ndump\n";
  if (scene == WindowScene::EndlessRun)
    script = "wait 8\ntap homePlayBtn\ntap playBtn\nautopilot on\nwait 3\ndump\nwait 10\ndump\n";
  if (hidden) script = "wait 8\ndump\nwait 1\ndump\nwait 10\ndump\n";
  const std::string x = "DISPLAY=" + server(display).display();
  bool done = true;
  LineHook minimise = [&](pid_t pid, size_t line) {
    if (line != 0) return;
    std::optional<std::string> window = runTool(
        {findOnPath("xdotool"), "search", "--sync", "--pid", std::to_string(pid)}, x);
    done = window &&
           runTool({findOnPath("xdotool"), "windowminimize", "--sync", window->substr(0, window->find('\n'))}, x);
  };
  // Another program's window over the whole screen, in front of the game's.
  pid_t cover = 0;
  LineHook coverUp = [&](pid_t, size_t line) {
    if (line != 0) return;
    std::string env = x;
    char* envp[] = {env.data(), nullptr};
    cover = spawnQuiet({xmessage, "-name", "skivo-cover", "-geometry", "1024x900+0+0", "over the game"}, envp);
    std::optional<std::string> window =
        cover ? runTool({findOnPath("xdotool"), "search", "--sync", "--classname", "skivo-cover"}, x) : std::nullopt;
    done = window &&
           runTool({findOnPath("xdotool"), "windowactivate", "--sync", window->substr(0, window->find('\n'))}, x);
  };
  const LineHook hook = scene == WindowScene::Minimised ? minimise
                        : scene == WindowScene::Covered ? coverUp
                                                        : LineHook{};
  for (auto _ : state) {
    ChildRun r = runSkivo(display, script, {"--ads", "none"}, hook);
    stop(cover);
    cover = 0;
    if (!r.ok || r.lineMs.size() < 2) {
      state.SkipWithError("skivo did not run the window script");
      return;
    }
    if (!done) {
      state.SkipWithError(scene == WindowScene::Covered ? "xdotool could not cover the window"
                                                        : "xdotool could not minimise the window");
      return;
    }
    const size_t last = r.lineMs.size() - 1;
    state.counters["cpu_percent"] = cpuShare(r, last - 1, last);
    state.SetIterationTime((r.lineMs[last] - r.lineMs[last - 1]) / 1000);
  }
}

enum class Mode { Endless, Level };

void HeadlessHour(benchmark::State& state, Mode mode) {
  if (!usable(state, Display::Dummy)) return;
  constexpr int kHour = 60 * 60 * 60;
  const std::string start = mode == Mode::Endless ? "wait 8\ntap homePlayBtn\ntap playBtn\nautopilot on\n"
                                                  : "wait 8\ntap levelModeBtn\nframes 2\nautopilot on\n";
  const std::string script = start + "frames 60\ndump\nframes " + std::to_string(kHour) + "\ndump\n";
  for (auto _ : state) {
    ChildRun r = runSkivo(Display::Dummy, script, {"--headless", "--ads", "none"});
    if (!r.ok || r.lineMs.size() != 2) {
      state.SkipWithError("skivo did not play the hour");
      return;
    }
    const double cpuS = (r.lineCpuMs[1] - r.lineCpuMs[0]) / 1000;
    state.counters["frames_per_cpu_s"] = kHour / cpuS;
    state.SetIterationTime(cpuS);
  }
}

BENCHMARK_CAPTURE(HeadlessHour, endless, Mode::Endless)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HeadlessHour, level, Mode::Level)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(WindowCpu, still_home, WindowScene::StillHome)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowCpu, endless_run, WindowScene::EndlessRun)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowCpu, minimised, WindowScene::Minimised)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowCpu, covered, WindowScene::Covered)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(LaunchToFirstFrame, dummy, Display::Dummy)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaunchToFirstFrame, xvfb, Display::Xvfb)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemoryInPlay, dummy, Display::Dummy)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemoryInPlay, xvfb, Display::Xvfb)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
