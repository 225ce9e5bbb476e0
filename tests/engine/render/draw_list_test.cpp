// The frame a window keeps to tell a still screen from a changed one: two
// frames compare equal only when they would draw the same pixels, and the kept
// frame draws into a back end exactly as it was asked for.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/still_frame_skip.h"
#include "tests/engine/render/recording_backend.h"

namespace {

using namespace eng;

const SpriteRef kCoin = rendertest::makeSprite("Sprite/Coin", 50, 50);
const SpriteRef kOtherCoin = rendertest::makeSprite("Sprite/Coin", 50, 50);  // the same art, loaded twice

// A frame of the home screen's kind: the background, a sprite and a label.
struct Frame {
  Color background{0, 0, 0, 1};
  PixelRect clip{0, 0, 720, 1280};
  SpriteRef sprite = kCoin;
  Vec2 spritePixels{50, 50};
  float spriteX = 100;
  Color tint{1, 1, 1, 1};
  std::string label = "BEST 120";
  TextStyle style;

  void draw(DrawList& list) const {
    list.begin(background);
    list.setClip(clip);
    std::vector<DrawVertex> v = {{{spriteX, 100}, {0, 0}, tint},
                                 {{spriteX + 50, 100}, {1, 0}, tint},
                                 {{spriteX + 50, 150}, {1, 1}, tint},
                                 {{spriteX, 150}, {0, 1}, tint}};
    list.drawTriangles(sprite, spritePixels, v, {0, 1, 2, 0, 2, 3});
    list.drawText(label, {0, 0, 720, 80}, style);
  }
};

TEST(DrawList, FramesAreEqualOnlyWhenTheyDrawTheSamePixels) {
  struct Case {
    const char* name;
    std::function<void(Frame&)> change;
    bool equal;
  } cases[] = {
      {"the same frame again", [](Frame&) {}, true},
      {"a sprite moved by a fraction of a pixel", [](Frame& f) { f.spriteX += 0.25f; }, false},
      {"a tint fading", [](Frame& f) { f.tint.a = 0.99f; }, false},
      {"other art", [](Frame& f) { f.sprite = kOtherCoin; }, false},
      {"art seen at another size",
       [](Frame& f) {
         f.spritePixels = {60, 60};
       },
       false},
      {"a score ticking", [](Frame& f) { f.label = "BEST 121"; }, false},
      {"a label's colour", [](Frame& f) { f.style.color.g = 0.5f; }, false},
      {"a label's outline", [](Frame& f) { f.style.outlinePx = 2; }, false},
      {"another clip", [](Frame& f) { f.clip.w = 700; }, false},
      {"another background", [](Frame& f) { f.background.r = 0.1f; }, false},
  };
  for (const Case& c : cases) {
    Frame before, after;
    c.change(after);
    DrawList a, b;
    before.draw(a);
    after.draw(b);
    EXPECT_EQ(a == b, c.equal) << c.name;
  }
  // A longer frame is not a shorter one, and a list reused for a shorter frame forgets the rest.
  DrawList longer, shorter;
  Frame f;
  f.draw(longer);
  longer.setClip({});
  f.draw(shorter);
  EXPECT_FALSE(longer == shorter);
  f.draw(longer);
  EXPECT_TRUE(longer == shorter);
}

TEST(DrawList, AKeptFrameDrawsAsItWasAskedFor) {
  Frame f;
  DrawList list;
  f.draw(list);
  rendertest::TriangleRecordingBackend out;
  list.replay(out);
  EXPECT_EQ(out.frames, 1);
  ASSERT_EQ(out.calls.size(), 1u);
  EXPECT_EQ(out.calls[0].texture, kCoin);
  EXPECT_EQ(out.calls[0].texturePixels, Vec2(50, 50));
  EXPECT_EQ(out.calls[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(out.calls[0].vertices[1].pos, Vec2(150, 100));
  EXPECT_EQ(out.calls[0].clip.w, 720);
  EXPECT_FALSE(out.ended) << "the caller ends the frame";
}

TEST(StillFrameSkip, PresentsAFrameOnlyWhenItChangedOrWhatWasShownIsGone) {
  auto out = std::make_shared<rendertest::TriangleRecordingBackend>();
  StillFrameSkip skip(out);
  auto frame = [&](float x) {
    Frame f;
    f.spriteX = x;
    skip.beginFrame(f.background);
    skip.setClip(f.clip);
    skip.fillRect({x, 0, 10, 10}, {1, 1, 1, 1});
    skip.endFrame();
    return skip.lastFramePresented();
  };
  EXPECT_TRUE(frame(1)) << "the first frame";
  EXPECT_FALSE(frame(1));
  EXPECT_FALSE(frame(1));
  EXPECT_EQ(out->frames, 1);
  EXPECT_TRUE(frame(2)) << "a change";
  EXPECT_EQ(out->calls.at(0).vertices.at(0).pos.x, 2);
  skip.redrawNext();
  EXPECT_TRUE(frame(2)) << "the window lost what it showed";
  out->size = {360, 640};
  EXPECT_TRUE(frame(2)) << "the output changed size";
  EXPECT_FALSE(frame(2));
  EXPECT_EQ(skip.presentedFrames(), 4u);
  EXPECT_EQ(out->frames, 4);
  EXPECT_TRUE(out->ended);
}

}  // namespace
