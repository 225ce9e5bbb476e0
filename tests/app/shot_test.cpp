// `shot`: the current frame drawn by the software renderer into a PNG.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fstream>

#include "app/ui_access.h"
#include "support/harness.h"
#include "test_scene.h"

namespace {

// Runs short scripts with a shot in them on a test scene and checks the PNG, or the error that
// comes back. The fixture registers the scene before a Harness is built from its index, and gives
// each test its own folder, removed afterwards. SurfaceFree lets unique_ptr release the SDL
// surfaces that the first test loads.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

class Shot : public testing::Test {
 protected:
  void SetUp() override {
    test::TestScene::registerOnce();
    dir_ = test::makeTempDir("skivo-shot-");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static test::Harness::Config scene() {
    test::Harness::Config c;
    c.scene = test::TestScene::kIndex;
    return c;
  }
  std::filesystem::path dir_;
};

TEST_F(Shot, SavesTheFrameAsItLooks) {
  test::Harness h(scene());
  auto file = dir_ / "frame one.png";
  auto r = h.run("frames 2\nshot " + file.string());
  ASSERT_TRUE(r.ok) << r.error;
  std::unique_ptr<SDL_Surface, SurfaceFree> png(IMG_Load(file.c_str()));
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // RGBA32 lays the bytes out as red, green, blue, alpha on any byte order, which p[0] to p[2]
  // below rely on.
  std::unique_ptr<SDL_Surface, SurfaceFree> rgba(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 720);
  EXPECT_EQ(rgba->h, 1280);
  // Inside okBtn, beside its label: the button's default green fill (0x5CBB4C).
  auto centre = app::ui::controlCentre(h.world(), "okBtn");
  ASSERT_TRUE(centre);
  int x = static_cast<int>(centre->x) + 110, y = static_cast<int>(centre->y);
  const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  EXPECT_NEAR(p[0], 0x5C, 12);
  EXPECT_NEAR(p[1], 0xBB, 12);
  EXPECT_NEAR(p[2], 0x4C, 12);
  // Taking a shot runs no frame.
  EXPECT_EQ(h.world().clock.frame, 2u);
}

TEST_F(Shot, AnUnwritablePathIsAScriptError) {
  test::Harness h(scene());
  // A plain file in the place of a folder makes the path under it unwritable whatever rights the
  // user has.
  auto blocker = dir_ / "file";
  std::ofstream(blocker) << "x";
  auto r = h.run("frames 1\nshot " + (blocker / "x.png").string() + "\ndump");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("line 2: shot " + (blocker / "x.png").string() + ": cannot write the PNG", 0), 0u) << r.error;
  // The failed shot ends the script, so the dump after it prints nothing.
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
