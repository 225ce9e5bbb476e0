// Slider values and visuals, picture files for raw images.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

TEST_F(UiWorld, SliderClampsRoundsAndMovesItsFillAndHandle) {
  auto& s = ui::slider(*root, "progressSlider", ui::at(ui::TopLeft, {100, 100}, {400, 40}),
                       {.handle = true, .minValue = 0, .maxValue = 4});
  int notified = 0;
  s.onValueChanged = [&](float) { ++notified; };
  s.setValue(1);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.25f);
  ui::Rect fill = ui::canvasRect(*s.fill);
  EXPECT_FLOAT_EQ(fill.x, 104);  // inside the track's padding
  EXPECT_FLOAT_EQ(fill.x + fill.w, 100 + 100 - 4);
  EXPECT_FLOAT_EQ(ui::canvasRect(*s.handle).center().x, 200);

  s.setValue(99);  // the bar stops at its maximum
  EXPECT_FLOAT_EQ(s.value(), 4);
  s.setValue(4);  // no change, no notice
  EXPECT_EQ(notified, 2);

  s.setRange(0, 2);  // a smaller range pulls the value in
  EXPECT_FLOAT_EQ(s.value(), 2);
  s.wholeNumbers = true;
  s.setValue(0.6f);
  EXPECT_FLOAT_EQ(s.value(), 1);
  s.setValueWithoutNotify(0);
  EXPECT_EQ(notified, 4);

  s.setRange(3, 3);  // an empty range
  EXPECT_FLOAT_EQ(s.value(), 3);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
}

struct PictureFiles : ::testing::Test {
  test::TempDir dir{"skivo-ui-"};
  std::string write(const std::string& name, const std::string& bytes) {
    test::writeFile(dir / name, bytes);
    return dir.file(name);
  }
};

TEST_F(PictureFiles, PngAndSvgSizesAreReadOtherFilesRefused) {
  // Signature, then the IHDR chunk: length 13, "IHDR", width 300, height 150.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x96\x08\x06\0\0\0", 29);
  auto icon = ui::pictureFile(write("icon.png", png));
  ASSERT_NE(icon, nullptr);
  EXPECT_FLOAT_EQ(icon->width, 300);
  EXPECT_FLOAT_EQ(icon->height, 150);

  auto svg = ui::pictureFile(
      write("a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)"));
  ASSERT_NE(svg, nullptr);
  EXPECT_FLOAT_EQ(svg->width, 64);

  World world;
  ui::RawImage raw;
  EXPECT_FALSE(raw.setFile(write("reply.png", "<html>not found</html>")));
  EXPECT_FALSE(raw.setFile((dir / "missing.png").string()));
  EXPECT_FALSE(raw.setFile(dir.path().string()));
  EXPECT_EQ(raw.texture, nullptr);
  EXPECT_TRUE(raw.setFile(write("ok.png", png)));
  ASSERT_NE(raw.texture, nullptr);
  EXPECT_EQ(raw.texture->file, (dir / "ok.png").string());
}

}  // namespace
}  // namespace uitest
