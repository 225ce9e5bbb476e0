#include "x_desktop.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "child_process.h"

namespace test {
namespace {

// Starting a server or a window manager takes well under a second; a machine
// loaded by a full test run under a sanitizer may take far longer.
constexpr auto kPatience = std::chrono::milliseconds(LiveChild::kLongestMs);

}  // namespace

std::string onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const auto candidate = std::filesystem::path(dir) / program;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

XDesktop::XDesktop(const std::filesystem::path& dir, bool windowManager) {
  const std::string xvfb = onPath("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed";
    return;
  }
  // -displayfd: the server takes a free display number and prints it once it accepts clients.
  server_ = std::make_unique<LiveChild>(
      std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0", "1024x900x24", "-nolisten", "tcp"},
      dir / "xvfb.log");
  auto number = server_->readLine();
  if (!number || number->empty()) {
    problem_ = "Xvfb did not start: " + slurp(dir / "xvfb.log");
    return;
  }
  display_ = ":" + *number;
  if (!windowManager) return;

  const std::string openbox = onPath("openbox"), xprop = onPath("xprop");
  if (openbox.empty() || xprop.empty()) {
    problem_ = "openbox or xprop is not installed";
    return;
  }
  // Its check window on the root window comes early in its start-up, before it
  // takes the windows it is asked to map: a window opened in between could wait
  // for ever to be shown. The command it runs once it has started is the sign.
  const std::filesystem::path started = dir / "openbox-started";
  std::filesystem::remove(started);
  const std::string touch = onPath("touch");
  windowManager_ = std::make_unique<LiveChild>(
      std::vector<std::string>{openbox, "--sm-disable", "--startup", touch + " '" + started.string() + "'"},
      dir / "openbox.log", std::vector<std::string>{displayVariable()});
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    ChildRun ask;
    ask.args = {xprop, "-display", display_, "-root", "_NET_SUPPORTING_WM_CHECK"};
    if (std::filesystem::exists(started) && runChild(ask, dir).out.find("window id") != std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  problem_ = "openbox did not start: " + slurp(dir / "openbox.log");
}

XDesktop::~XDesktop() {
  // The window manager first; the server given the chance to remove its lock and socket.
  for (auto* child : {windowManager_.get(), server_.get()})
    if (child) {
      child->signal(SIGTERM);
      child->wait();
    }
}

}  // namespace test
