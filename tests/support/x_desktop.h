#pragma once
// An X server of a test's own: Xvfb on a display number it picks itself, and,
// when asked, a window manager (openbox) that frames and places windows as a
// desktop's does. Programs run on it with DISPLAY set to display(). Tests skip
// where Xvfb (or openbox) is not installed.
#include <filesystem>
#include <memory>
#include <string>

#include "live_child.h"

namespace test {

class XDesktop {
 public:
  // Starts the server (and the window manager) in dir, and waits until it is up.
  XDesktop(const std::filesystem::path& dir, bool windowManager);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // Empty once it is up; else why it is not.
  const std::string& problem() const { return problem_; }
  // "DISPLAY=:N", for a child's environment.
  std::string displayVariable() const { return "DISPLAY=" + display_; }

 private:
  std::string display_, problem_;
  std::unique_ptr<LiveChild> server_, windowManager_;
};

// The program so named on the PATH, or empty.
std::string onPath(const std::string& program);

}  // namespace test
