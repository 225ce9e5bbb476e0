// The background palette that follows the score, the road blocks that grow by
// doublings of the score, and the time-scale switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "endless_run.h"
#include "engine/render/camera.h"
#include "engine/render/recording_backend.h"
#include "engine/render/render_system.h"

namespace endless_test {
namespace {

class Palette : public testing::Test {
 protected:
  void SetUp() override {
    run.start();
    run.carIgnoresContacts();
    run.ui().cancelInvoke("UpdateScore");  // the score is set by hand here
    run.step();
  }
  eng::Color& background() { return run.world().system<eng::RenderSystem>().mainCamera()->backgroundColor; }
  game::GameManager& gm() { return run.gm(); }

  EndlessRun run;
};

// One frame moves every channel by the fixed step's share of the remaining difference.
void expectOneStepTowards(eng::Color from, eng::Color to, eng::Color now) {
  const float t = 0.02f;
  EXPECT_NEAR(now.r, from.r + (to.r - from.r) * t, 1e-6f);
  EXPECT_NEAR(now.g, from.g + (to.g - from.g) * t, 1e-6f);
  EXPECT_NEAR(now.b, from.b + (to.b - from.b) * t, 1e-6f);
  EXPECT_NEAR(now.a, from.a + (to.a - from.a) * t, 1e-6f);
}

TEST_F(Palette, TheFirstStepComesOnTheFirstRunningFrameWithScore80WhateverTheBackground) {
  struct Case {
    int score;
    bool paused;
    int colorNo;        // after one frame
    int bgChangeScore;  // after one frame
  };
  const Case cases[] = {{79, false, 0, 80}, {80, true, 0, 80}, {80, false, 1, 90}, {85, false, 1, 95}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.score << (c.paused ? ", paused" : ""));
    gm().colorNo = 0;
    gm().colorChanged = false;
    gm().bgChangeScore = 80;
    run.ui().score = c.score;
    run.ui().isPause = c.paused;
    const eng::Color from{0, 0, 0, 1};  // far from every palette colour
    background() = from;
    run.step();
    EXPECT_EQ(gm().colorNo, c.colorNo);
    EXPECT_EQ(gm().bgChangeScore, c.bgChangeScore);
    EXPECT_EQ(gm().colorChanged, c.colorNo == 1);
    if (c.paused) {
      EXPECT_EQ(background(), from);
    } else {
      expectOneStepTowards(from, gm().bgColor[static_cast<size_t>(c.colorNo)], background());
    }
  }
  run.ui().isPause = false;
}

TEST_F(Palette, ALaterStepNeedsTenMorePointsAndThePreviousTargetReached) {
  run.ui().score = 80;
  run.step();
  ASSERT_EQ(gm().colorNo, 1);
  // Enough points for the next step, but the background is still on its way.
  run.ui().score = 95;
  int frames = 0;
  while (gm().colorChanged && frames < 5000) {
    EXPECT_EQ(gm().colorNo, 1);
    run.step();
    ++frames;
  }
  ASSERT_FALSE(gm().colorChanged) << "the background never counted as arrived";
  EXPECT_TRUE(eng::colorsMatch(background(), gm().bgColor[1]));
  run.step();
  EXPECT_EQ(gm().colorNo, 2);
  EXPECT_EQ(gm().bgChangeScore, 105);

  // Arrived at once, but short of the ten points: no step until the score gets there.
  background() = gm().bgColor[2];
  run.ui().score = 104;
  run.step(3);
  EXPECT_EQ(gm().colorNo, 2);
  EXPECT_FALSE(gm().colorChanged);
  run.ui().score = 105;
  run.step();
  EXPECT_EQ(gm().colorNo, 3);
  EXPECT_EQ(gm().bgChangeScore, 115);
}

TEST_F(Palette, AfterTheSixthColourTheFirstComesAgain) {
  gm().colorNo = 5;
  gm().colorChanged = false;
  gm().bgChangeScore = 130;
  run.ui().score = 130;
  run.step();
  EXPECT_EQ(gm().colorNo, 0);
  EXPECT_EQ(gm().bgChangeScore, 140);
}

TEST_F(Palette, AStepAtTheTopOfTheScoreRangeLeavesTheNextOneThere) {
  gm().colorNo = 2;
  gm().colorChanged = false;
  gm().bgChangeScore = INT_MAX - 4;
  run.ui().score = INT_MAX - 4;
  run.step();
  EXPECT_EQ(gm().colorNo, 3);
  EXPECT_EQ(gm().bgChangeScore, INT_MAX) << "ten more points than the top are the top";
}

// Arrival is "the squared channel differences sum below 1e-10", not equality:
// float interpolation stalls a little short of the target.
TEST_F(Palette, ABackgroundWithinTheThresholdCountsAsArrivedAndIsLeftAsItIs) {
  struct Case {
    float offset;  // on the red channel
    bool arrived;
  };
  const Case cases[] = {{0.0f, true}, {5e-6f, true}, {-5e-6f, true}, {2e-5f, false}, {0.1f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "red off by " << c.offset);
    gm().colorNo = 1;
    gm().colorChanged = true;
    gm().bgChangeScore = 1000;
    eng::Color start = gm().bgColor[1];
    start.r += c.offset;
    background() = start;
    run.step();
    EXPECT_EQ(gm().colorChanged, !c.arrived);
    if (c.arrived) {
      EXPECT_EQ(background(), start);
    } else {
      expectOneStepTowards(start, gm().bgColor[1], background());
    }
  }
}

TEST(RoadBlockSize, BlocksGrowByATenthAtEachDoublingOfTheScore) {
  EndlessRun run;  // the home screen: the size rule reads only the score
  auto& gm = run.gm();
  struct Block {
    int score;
    float templateScale;
    float scale;          // the block's scale once it has first run
    int sizeChangeScore;  // the next threshold after it
  };
  const Block blocks[] = {
      {0, 1.0f, 0.5f, 100},     {99, 1.0f, 0.5f, 100},    {100, 1.0f, 0.6f, 200},
      {150, 0.3f, 0.6f, 200},   {200, 1.5f, 1.5f, 200},  // drawn large: keeps its size, the threshold stays
      {200, 1.0f, 0.7f, 400},   {399, 1.0f, 0.7f, 400},   {400, 1.0f, 0.8f, 800},
      {5000, 1.0f, 0.9f, 1600},  // one step per block, however far past the threshold
      {5000, 1.0f, 1.0f, 3200}, {5000, 1.0f, 1.1f, 6400}, {5000, 1.0f, 1.1f, 6400},
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(testing::Message() << "score " << b.score << ", template scale " << b.templateScale);
    run.ui().score = b.score;
    auto* block = run.world().instantiate(eng::Resources::get().templ("Prefab/RoadBlock1"), {60, 0, 0}, {});
    ASSERT_NE(block, nullptr);
    block->setLocalScale(b.templateScale);
    run.step();
    EXPECT_NEAR(block->localScale().x, b.scale, 1e-5f);
    EXPECT_NEAR(block->localScale().y, b.scale, 1e-5f);
    EXPECT_EQ(gm.sizeChangeScore, b.sizeChangeScore);
    run.world().destroy(block);
  }
}

TEST(RoadBlockSize, ABlockIsNeverDrawnAtItsTemplatesSize) {
  EndlessRun run;
  run.start();
  run.carIgnoresContacts();
  auto& render = run.world().system<eng::RenderSystem>();
  struct Template {
    const char* path;
    const char* art;
  };
  for (const Template& t :
       {Template{"Prefab/RoadBlock1", "Sprite/Block/0"}, Template{"Prefab/RoadBlock2", "Sprite/Block/1"}}) {
    SCOPED_TRACE(t.path);
    // How wide, in pixels, the frame draws the block's art; nothing when it is not drawn.
    auto drawnWidth = [&]() -> std::optional<float> {
      rendertest::TriangleRecordingBackend frame;
      render.draw(frame);
      std::optional<float> width;
      for (const auto& call : frame.calls) {
        if (!call.texture || call.texture->path != t.art) continue;
        float lo = call.vertices.front().pos.x, hi = lo;
        for (const auto& v : call.vertices) lo = std::min(lo, v.pos.x), hi = std::max(hi, v.pos.x);
        width = hi - lo;
      }
      return width;
    };
    // Placed as the obstacle generator places it, during a frame: the rest of that frame draws it.
    auto* block = run.spawnAtCar(t.path);
    ASSERT_NE(block, nullptr);
    block->setPosition(block->position() + eng::Vec3{0, 2, 0});
    const std::optional<float> first = drawnWidth();
    run.step();
    ASSERT_NEAR(block->localScale().x, 0.5f, 1e-5f) << "sized when it first ran";
    const std::optional<float> sized = drawnWidth();
    ASSERT_TRUE(sized) << "shown once it has its size";
    EXPECT_FALSE(first && *first > *sized + 0.5f)
        << "drawn " << *first << " px wide in its first frame, then " << *sized << " px";
    run.world().destroy(block);
  }
}

TEST(PausePlay, StopsAnyRunningTimeAndRestartsStoppedTime) {
  EndlessRun run;
  struct Case {
    double before, after;
  };
  for (const auto& c : {Case{1, 0}, Case{0.5, 0}, Case{2, 0}, Case{0, 1}}) {
    run.world().clock.timeScale = c.before;
    run.gm().PausePlay();
    EXPECT_EQ(run.world().clock.timeScale, c.after) << "from " << c.before;
  }
}

}  // namespace
}  // namespace endless_test
