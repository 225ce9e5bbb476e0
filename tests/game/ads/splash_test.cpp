// The launch splash's timeline, frame by frame, and its two spinners.
#include "ads_fixture.h"
#include "engine/ui/canvas.h"
#include "game/ui/loading.h"
#include "game/ui/splash_screen_manager.h"

namespace {

class Splash : public test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    frames(1);  // the ad manager's first run shows the splash
    ASSERT_TRUE(game::isShown(ui()->splashScreen));
    shownAt = world().clock.time;
  }
  eng::GameObject& panel() { return *ui()->splashScreen.get(); }
  float alpha() { return panel().get<eng::ui::CanvasGroup>()->alpha; }
  // Runs to the last frame before t (after the shown moment), then checks the next one reaches it.
  void runToJustBefore(double t) {
    while (world().clock.time + eng::World::kHeadlessStep < shownAt + t - 1e-9) frames(1);
  }

  double shownAt = 0;
};

TEST_F(Splash, RequestsTheInterstitialAtOneSecond) {
  runToJustBefore(1);
  EXPECT_EQ(interstitial().loads, 0);
  frames(1);
  EXPECT_EQ(interstitial().loads, 1);
}

TEST_F(Splash, FadesFromSixSecondsAndHidesAtSeven) {
  runToJustBefore(6);
  EXPECT_EQ(alpha(), 1);
  frames(1);
  EXPECT_NEAR(alpha(), 0.94f, 1e-5);
  runUntil(shownAt + 6.75);
  EXPECT_NEAR(alpha(), 0.04f, 1e-5);
  EXPECT_TRUE(game::isShown(ui()->splashScreen));
  frames(3);  // 6.80 s
  EXPECT_EQ(alpha(), 0) << "below zero shows as fully transparent";
  runToJustBefore(7);
  EXPECT_TRUE(game::isShown(ui()->splashScreen));
  frames(1);
  EXPECT_FALSE(game::isShown(ui()->splashScreen));
}

class SplashBanner : public Splash, public testing::WithParamInterface<double> {};

// The parameter is when the launch interstitial opens over the splash and hides
// it; 0: no ad comes and the splash hides itself at 7 s.
TEST_P(SplashBanner, RequestsTheBannerTenSecondsAfterTheFrameThatHidTheSplash) {
  double adAt = GetParam();
  if (adAt > 0) {
    // The ad loads and opens; its events come first in the next frame.
    runUntil(shownAt + adAt);
    post([&] {
      interstitial().loaded = true;
      interstitial().onAdLoaded.raise();
    });
    post([&] { interstitial().onAdOpening.raise(); });
    frames(1);
    ASSERT_EQ(interstitial().shows, 1);
    ASSERT_FALSE(game::isShown(ui()->splashScreen));
  } else {
    while (game::isShown(ui()->splashScreen)) frames(1);
    EXPECT_NEAR(world().clock.time - shownAt, 7, 1e-6);
  }
  double hidAt = world().clock.time;
  while (world().clock.time + eng::World::kHeadlessStep < hidAt + 10 - 1e-9) frames(1);
  EXPECT_EQ(sdk->banner().loads, 0) << "not a frame early";
  frames(1);
  EXPECT_EQ(sdk->banner().loads, 1);
  // Hidden early, the 7 s step finds the panel hidden and asks for nothing more.
  runUntil(shownAt + 20);
  EXPECT_EQ(sdk->banner().loads, 1);
  EXPECT_FALSE(game::isShown(ui()->splashScreen));
}
INSTANTIATE_TEST_SUITE_P(Table, SplashBanner, testing::Values(0.0, 3.0), [](const testing::TestParamInfo<double>& c) {
  return c.param > 0 ? "HiddenByTheAdAt" + std::to_string(static_cast<int>(c.param)) + "s"
                     : std::string("HidesItselfAt7s");
});

TEST_F(Splash, TheBannerIsStillRequestedWhenTheSceneIsLeftBeforeIt) {
  // Hidden at 7 s; at 8 s the player goes back to a fresh home screen (a run's
  // home button, "Retry"), which replaces the panel with a new, never shown one.
  runUntil(shownAt + 8);
  ASSERT_FALSE(game::isShown(ui()->splashScreen));
  world().loadScene(0);
  frames(2);
  ASSERT_FALSE(game::isShown(ui()->splashScreen));
  runToJustBefore(17);
  EXPECT_EQ(sdk->banner().loads, 0);
  frames(1);
  EXPECT_EQ(sdk->banner().loads, 1);
  runUntil(shownAt + 40);
  EXPECT_EQ(sdk->banner().loads, 1) << "one request per launch";
}

TEST_F(Splash, TheCarSpinsAFixedAmountPerFrameWhateverItsLength) {
  auto* manager = panel().get<game::SplashScreenManager>();
  auto* car = manager->carImg.get();
  ASSERT_NE(car, nullptr);
  auto spinOver = [&](double dt) {
    float before = car->localEulerAngles().z;
    world().frame(dt);
    float d = car->localEulerAngles().z - before;
    return d > 180 ? d - 360 : d < -180 ? d + 360 : d;
  };
  EXPECT_NEAR(spinOver(1.0 / 60), -4.0f, 1e-3);
  EXPECT_NEAR(spinOver(1.0 / 20), -4.0f, 1e-3);
}

TEST_F(Splash, TheSpinnerTurnsOnEveryGuiPass) {
  auto* spinner = panel().findDescendant("spinner");
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(spinner->get<game::Loading>(), nullptr);
  float before = spinner->localEulerAngles().z;
  spinner->get<game::Loading>()->onGui();  // an extra pass, as input events bring
  frames(1);
  float d = spinner->localEulerAngles().z - before;
  if (d > 180) d -= 360;
  EXPECT_NEAR(d, -8.8f, 1e-3);
}

TEST_F(Splash, ShowsTheLaunchArt) {
  EXPECT_NE(panel().findDescendant("Logo"), nullptr);
  EXPECT_NE(panel().findDescendant("Tagline"), nullptr);
  EXPECT_EQ(panel().parent(), &ui()->object()) << "a child of the endless canvas";
  EXPECT_EQ(panel().siblingIndex(), static_cast<int>(ui()->object().childCount()) - 1) << "drawn over every panel";
}

}  // namespace
