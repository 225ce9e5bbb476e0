// End to end: the built `skivo` binary run headless on scripts, as bug reports
// and benchmarks run it. No shell: the arguments go straight to the process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/harness.h"

namespace {

using Result = test::ChildResult;

class Binary : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-e2e-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs skivo with args, stdin from stdinText, and waits for it. The window runs
  // on SDL's display-less drivers when asked: no screen or sound card needed.
  Result run(std::vector<std::string> args, const std::string& stdinText = "", bool dummyDisplay = false) {
    test::ChildRun child;
    child.args = std::move(args);
    child.args.insert(child.args.begin(), SKIVO_BIN);
    child.stdinText = stdinText;
    child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
    if (dummyDisplay) child.addEnv = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    return test::runChild(child, dir_);
  }

  std::filesystem::path writeScript(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  std::filesystem::path dir_;
};

TEST_F(Binary, RunsAScriptFileAndExitsZero) {
  auto script = writeScript("probe.txt", "# boot, settle, look\nwait 1\ndump\nprobe homePlayBtn\ncontrols\n");
  Result r = run({"--headless", "--data-dir", (dir_ / "data").string(), "--seed", "11", "--today", "03/04/2025",
                  "--offline", "--script", script.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 3u) << r.out;
  auto dump = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(dump["frame"], 60);
  EXPECT_EQ(dump["scene"], 0);
  auto probe = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(probe["name"], "homePlayBtn");
  EXPECT_EQ(probe["exists"], true);
  EXPECT_TRUE(nlohmann::json::parse(lines[2]).is_array());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "settings.db"));
}

TEST_F(Binary, TheSameSeedAndScriptGiveTheSameRun) {
  // A real run: a touch by hand, then the built-in player starts and drives it.
  const std::string script = "hold left\nwait 0.5\nrelease\nautopilot on\nwait 15\ndump\ncontrols\n";
  auto runWith = [&](const std::string& data, const std::string& seed) {
    return run({"--headless", "--data-dir", (dir_ / data).string(), "--seed", seed, "--script", "-"}, script);
  };
  Result a = runWith("a", "2024"), b = runWith("b", "2024"), other = runWith("c", "7");
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  ASSERT_EQ(a.lines().size(), 2u) << a.out;
  EXPECT_EQ(nlohmann::json::parse(a.lines()[0])["frame"], 30 + 900);
  EXPECT_EQ(a.out, b.out);
  // The road turns at random: another seed drives another run.
  EXPECT_NE(a.out, other.out);
}

TEST_F(Binary, AScriptErrorExitsOneWithTheLine) {
  Result r = run({"--headless", "--data-dir", (dir_ / "data").string(), "--script", "-"},
                 "frames 2\ndump\nkey tap ctrl\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(
      r.err.find(
          "line 3: key: \"ctrl\" is not left, right, escape, up, down, enter, space, tab, a, d, p, pause or shift"),
      std::string::npos)
      << r.err;
  ASSERT_EQ(r.lines().size(), 1u) << "the lines before the bad one run as they are read";
  EXPECT_EQ(nlohmann::json::parse(r.lines()[0])["frame"], 2);
}

TEST_F(Binary, AScriptErrorIsValidUtf8WhateverBytesTheLineHeld) {
  // Read from a file (checked before the game boots) and from a pipe (as the
  // game runs), a line of bytes that are not UTF-8 is named with U+FFFD for
  // each of them, as the runner's JSON output names such text.
  const std::string data = (dir_ / "data").string();
  auto file = writeScript("bytes.txt",
                          "frames 1\nfr\xff\xfe"
                          "ames 1\n");
  Result fromFile = run({"--headless", "--data-dir", data, "--script", file.string()});
  Result fromPipe = run({"--headless", "--data-dir", data, "--script", "-"},
                        "frames 1\ntap a\xc3"
                        "b\n");
  EXPECT_EQ(fromFile.code, 1);
  EXPECT_NE(fromFile.err.find("line 2: unknown command \"fr\xEF\xBF\xBD\xEF\xBF\xBD"
                              "ames\""),
            std::string::npos)
      << fromFile.err;
  EXPECT_EQ(fromPipe.code, 1);
  EXPECT_NE(fromPipe.err.find("line 2: tap a\xEF\xBF\xBD"
                              "b: no active control so named"),
            std::string::npos)
      << fromPipe.err;
}

TEST_F(Binary, ATapThatTheSplashTakesInItsFrameIsAnError) {
  // Before the first frame the home screen is laid out but the splash is not up
  // yet; it comes up in the frame of the press, and so takes the press.
  Result r = run({"--headless", "--data-dir", (dir_ / "data").string(), "--ads", "none", "--script", "-"},
                 "tap homePlayBtn\ndump\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 1: tap homePlayBtn: covered by splashScreen when the press came"), std::string::npos)
      << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  // Once it is gone the same tap goes through to the run's start panel.
  Result later = run({"--headless", "--data-dir", (dir_ / "later").string(), "--ads", "none", "--script", "-"},
                     "wait 8\ntap homePlayBtn\ncontrols\n");
  ASSERT_EQ(later.code, 0) << later.err;
  EXPECT_NE(later.out.find("\"playBtn\""), std::string::npos) << later.out;
}

TEST_F(Binary, AHeldKeyOrButtonCannotBeTapped) {
  const std::string data = (dir_ / "data").string();
  struct Case {
    std::string script, error;
  };
  for (const Case& c : {Case{"key down left\nframes 2\nkey tap left\ndump\n",
                             "line 3: key tap left: the key is held; key up left first"},
                        Case{"pad down dpad-up\npad tap dpad-up\ndump\n",
                             "line 2: pad tap dpad-up: the button is held; pad up dpad-up first"}}) {
    Result r = run({"--headless", "--data-dir", data, "--script", "-"}, c.script);
    EXPECT_EQ(r.code, 1) << c.script;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  // Let go, then the same taps are fine; another key or button may be tapped while one is held.
  Result ok = run({"--headless", "--data-dir", data, "--script", "-"},
                  "key down left\nkey tap right\nkey up left\nkey tap left\n"
                  "pad down b\npad tap a\npad up b\npad tap b\ndump\n");
  ASSERT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(nlohmann::json::parse(ok.lines().at(0))["frame"], 8);
}

TEST_F(Binary, OnlyDaysOfTheCalendarAreDates) {
  const std::string data = (dir_ / "data").string();
  for (const char* day : {"31/02/2025", "29/02/2025", "31/04/2025", "00/05/2025"}) {
    Result line = run({"--headless", "--data-dir", data, "--script", "-"},
                      std::string("frames 1\ntoday ") + day + "\n");
    EXPECT_EQ(line.code, 1) << day;
    EXPECT_NE(line.err.find("line 2: today needs a date in the form dd/MM/yyyy"), std::string::npos) << line.err;
    Result option = run({"--headless", "--data-dir", data, "--today", day});
    EXPECT_EQ(option.code, 2) << day;
    EXPECT_NE(option.err.find(std::string("--today \"") + day + "\" is not a date"), std::string::npos) << option.err;
  }
  for (const char* day : {"29/02/2024", "31/12/2025", "01/01/2000"}) {
    Result ok = run({"--headless", "--data-dir", data, "--today", day, "--script", "-"},
                    std::string("today ") + day + "\n");
    EXPECT_EQ(ok.code, 0) << day << ": " << ok.err;
  }
}

TEST_F(Binary, AScriptDrivesTheWindowWithFramesOfOneSixtieth) {
  // The splash covers the home screen this early, so the two-frame input is a key tap.
  Result r = run({"--data-dir", (dir_ / "data").string(), "--seed", "5", "--script", "-"},
                 "frames 3\ndump\nkey tap left\nwait 1\ndump\nshot " + (dir_ / "window.png").string() + "\n",
                 /*dummyDisplay=*/true);
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  auto first = nlohmann::json::parse(lines[0]), second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(first["frame"], 3);
  EXPECT_DOUBLE_EQ(first["time"].get<double>(), 3.0 / 60);
  EXPECT_EQ(second["frame"], 65);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "window.png"));
}

TEST_F(Binary, CommandLineAnswers) {
  Result version = run({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("skivo ") + SKIVO_VERSION + "\n");
  Result help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Result bad = run({"--headless", "--ads", "fill=3"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("--ads: ads fill must be between 0 and 1"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("usage: skivo"), std::string::npos);
}

}  // namespace
