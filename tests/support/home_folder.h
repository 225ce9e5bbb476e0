#pragma once
// HOME pointed at a folder of the test's own while it lives, with no
// XDG_CONFIG_HOME, so what the game keeps in the player's home (a shared
// picture) lands there; both are put back afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace test {

class HomeFolder {
 public:
  HomeFolder() {
    if (const char* h = std::getenv("HOME")) old_ = h;
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = c;
    setenv("HOME", dir_.path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~HomeFolder() {
    if (old_.empty())
      unsetenv("HOME");
    else
      setenv("HOME", old_.c_str(), 1);
    if (!oldConfig_.empty()) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
  }
  HomeFolder(const HomeFolder&) = delete;
  HomeFolder& operator=(const HomeFolder&) = delete;

  std::filesystem::path pictures() const { return dir_.path() / "Pictures"; }

 private:
  TempDir dir_{"skivo-home-"};
  std::string old_, oldConfig_;
};

}  // namespace test
