// The compose table the window's input method would read, skipped for the
// game's own process only: a browser the game opens for a link gets the
// player's setting, and the environment is never written while other threads
// may be reading it. Each case runs in a fresh process of its own, with one
// thread, as the game has at its start.
#include "engine/sdl/compose_table.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/sdl/window.h"
#include "support/temp_dir.h"

extern char** environ;

namespace eng::sdl {
namespace {

namespace fs = std::filesystem;

// Ends the process that runs a case: 0 when it held, else 1 with why on stderr.
[[noreturn]] void endCase(const std::string& failure) {
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  std::fflush(stderr);
  std::_Exit(failure.empty() ? 0 : 1);
}

// What XCOMPOSEFILE an `xdg-open` sees when SDL_OpenURL starts it, as the
// game opens a link; nullopt if it never ran.
std::optional<std::string> seenByOpenedLink(const fs::path& dir) {
  const fs::path tool = dir / "xdg-open", seen = dir / "seen";
  std::ofstream(tool) << "#!/bin/sh\nprintf '%s' \"${XCOMPOSEFILE-unset}\" > " << seen << ".part && mv " << seen
                      << ".part " << seen << "\n";
  fs::permissions(tool, fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  setenv("PATH", (dir.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  if (SDL_OpenURL("https://example.org/") != 0) return std::nullopt;
  for (int i = 0; i < 1000 && !fs::exists(seen); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(seen);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ComposeTable : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ComposeTable, IsSkippedForTheGameAloneAndALinkOpensWithThePlayersSetting) {
  struct Case {
    const char* name;
    const char* players;  // null: unset
  } cases[] = {{"unset", nullptr}, {"the player's own", "/home/player/.XCompose"}};
  for (const Case& c : cases) {
    EXPECT_EXIT(endCase([&]() -> std::string {
                  test::TempDir dir("skivo-compose-");
                  if (c.players)
                    setenv("XCOMPOSEFILE", c.players, 1);
                  else
                    unsetenv("XCOMPOSEFILE");
                  skipComposeTable();
                  const char* now = std::getenv("XCOMPOSEFILE");
                  const std::string want = c.players ? c.players : "/dev/null";
                  if (!now || now != want) return std::string("the game's own: ") + (now ? now : "unset");
                  const std::optional<std::string> seen = seenByOpenedLink(dir.path());
                  if (!seen) return "the link's program never ran";
                  return *seen == (c.players ? c.players : "unset") ? "" : "the link's program saw " + *seen;
                }()),
                testing::ExitedWithCode(0), "")
        << c.name;
  }
}

TEST_F(ComposeTable, IsNotWrittenWhileAnotherThreadRuns) {
  EXPECT_EXIT(endCase([]() -> std::string {
                unsetenv("XCOMPOSEFILE");
                std::mutex m;
                std::condition_variable cv;
                bool done = false;
                std::thread other([&] {
                  std::unique_lock lock(m);
                  cv.wait(lock, [&] { return done; });
                });
                char** before = environ;
                skipComposeTable();
                const bool untouched = environ == before && !std::getenv("XCOMPOSEFILE");
                {
                  std::lock_guard lock(m);
                  done = true;
                }
                cv.notify_one();
                other.join();
                return untouched ? "" : "the environment was written beside another thread";
              }()),
              testing::ExitedWithCode(0), "");
}

TEST_F(ComposeTable, OpeningTheWindowWritesNothingToTheEnvironment) {
  // Its icon is drawn on a thread of its own while the display opens.
  EXPECT_EXIT(endCase([]() -> std::string {
                test::TempDir dir("skivo-compose-");
                const fs::path icon = dir.path() / "icon.svg";
                std::ofstream(icon) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
                char** before = environ;
                const std::string players = std::getenv("XCOMPOSEFILE") ? std::getenv("XCOMPOSEFILE") : "unset";
                WindowOptions o;
                o.software = true;
                o.hidden = true;
                o.iconFile = icon.string();
                std::string error;
                std::unique_ptr<Window> window = Window::open(o, &error);
                const char* driver = SDL_getenv("SDL_VIDEODRIVER");
                if (!window && !(driver && std::string(driver) == "dummy")) return "";  // no display to test with
                if (!window) return error;
                const std::string after = std::getenv("XCOMPOSEFILE") ? std::getenv("XCOMPOSEFILE") : "unset";
                window.reset();
                if (after != players) return "XCOMPOSEFILE went from " + players + " to " + after;
                return environ == before ? "" : "the environment was written while the window opened";
              }()),
              testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace eng::sdl
