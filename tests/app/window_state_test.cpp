// The window's place between launches: window.json, read back as written, and
// any damaged or out-of-range file read as no place at all.
#include "app/window_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

class WindowState : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-window-"); }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream is a temporary: it truncates the old file, then flushes and closes at the end of
  // the statement, so a load on the next line sees the whole text and nothing of the last one.
  void write(const std::string& text) { std::ofstream(dir_ / app::kWindowStateFile) << text; }
  fs::path dir_;
};

TEST_F(WindowState, APlacementReadsBackAsItWasSaved) {
  // The negative x is a real case, a window on a screen left of the main one. The numbers all
  // differ, so two fields swapped on the way out or back would show.
  eng::sdl::WindowPlacement p{-1200, 64, 540, 960, 1, true};
  ASSERT_TRUE(app::saveWindowPlacement(dir_, p));
  auto back = app::loadWindowPlacement(dir_);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, -1200);
  EXPECT_EQ(back->y, 64);
  EXPECT_EQ(back->width, 540);
  EXPECT_EQ(back->height, 960);
  EXPECT_EQ(back->display, 1);
  EXPECT_TRUE(back->fullscreen);
}

TEST_F(WindowState, NoFileOrADamagedOneIsNoPlacement) {
  EXPECT_FALSE(app::loadWindowPlacement(dir_)) << "no file";
  // The first three texts fail as a whole: empty, cut short, an array in place of an object. Each
  // later one is a full object with a single thing wrong, so an accepted text points straight at
  // the rule that gave way.
  const char* damaged[] = {
      "",
      "{\"x\": 1, \"width\": ",
      "[1, 2, 3]",
      R"({"x": 0, "y": 0, "width": 400, "height": 700, "display": 0})",                       // no full screen
      R"({"x": 0, "y": 0, "width": 0, "height": 700, "display": 0, "fullscreen": false})",    // no width
      R"({"x": 0, "y": 0, "width": 400, "height": 1e9, "display": 0, "fullscreen": false})",  // not a size
      R"({"x": 99999999, "y": 0, "width": 400, "height": 700, "display": 0, "fullscreen": false})",
      R"({"x": 0, "y": 0, "width": 400, "height": 700, "display": -1, "fullscreen": false})",
      R"({"x": "0", "y": 0, "width": 400, "height": 700, "display": 0, "fullscreen": false})",
      R"({"x": 0, "y": 0, "width": 400, "height": 700, "display": 0, "fullscreen": 1})",
  };
  for (const char* text : damaged) {
    write(text);
    EXPECT_FALSE(app::loadWindowPlacement(dir_)) << text;
  }
}

TEST_F(WindowState, SavingReplacesTheFileWhole) {
  // Starting from a damaged file means the load below can succeed only on what the save wrote.
  write("not json at all");
  ASSERT_TRUE(app::saveWindowPlacement(dir_, {10, 20, 300, 600, 0, false}));
  EXPECT_FALSE(fs::exists(dir_ / (std::string(app::kWindowStateFile) + ".new")));
  auto back = app::loadWindowPlacement(dir_);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 300);
  EXPECT_FALSE(back->fullscreen);
}

}  // namespace
