// What the player sees of the splash and of our house ads, checked as laid
// out on the canvas: every caption fits its box on one line, and the parts of
// each screen keep clear of one another (the spinner at every angle of its turn).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/house_ads.h"
#include "engine/sdl/software_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/ad_countdown.h"
#include "game/endless/ui_manager.h"
#include "support/harness.h"

namespace {

using eng::GameObject;
using eng::ui::Rect;

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string describe(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
  return out.str();
}

void forEachText(GameObject& root, const std::function<void(GameObject&, eng::ui::Text&)>& fn) {
  if (auto* t = root.get<eng::ui::Text>()) fn(root, *t);
  for (auto* c : root.children()) forEachText(*c, fn);
}

// Every label under root, measured as the screenshot renderer draws it at the
// canvas's own size, fits its box on a single line.
void expectCaptionsFit(GameObject& root) {
  eng::sdl::SoftwareTarget measure(8, 8);
  int checked = 0;
  forEachText(root, [&](GameObject& o, eng::ui::Text& t) {
    eng::TextStyle style;
    style.sizePx = t.fontSize;
    style.bold = t.bold;
    if (t.outlineColor.a > 0) style.outlinePx = t.outlineWidth;
    eng::Vec2 size = measure.measureText(t.text, style);
    Rect box = eng::ui::canvasRect(o);
    EXPECT_LE(size.x, box.w + 0.5f) << "\"" << t.text << "\" is wider than " << o.name << "'s box";
    EXPECT_LE(size.y, box.h + 0.5f) << "\"" << t.text << "\" is taller than " << o.name << "'s box";
    ++checked;
  });
  EXPECT_GT(checked, 0) << root.name << " has no caption";
}

// The named parts of root (first of each name) cover no common canvas point.
void expectApart(GameObject& root, const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, Rect>> parts;
  for (auto& n : names) {
    GameObject* o = root.name == n ? &root : root.findDescendant(n);
    ASSERT_NE(o, nullptr) << n;
    parts.push_back({n, eng::ui::canvasRect(*o)});
  }
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
          << parts[i].first << " " << describe(parts[i].second) << " meets " << parts[j].first << " "
          << describe(parts[j].second);
}

class AdLayout : public testing::Test {
 protected:
  test::Harness h;
  std::shared_ptr<eng::ads::AdPresenter> presenter = content::makeHouseAdPresenter();

  GameObject& fullScreen(eng::ads::FullScreenAd::Kind kind) {
    eng::ads::FullScreenAd ad;
    ad.kind = kind;
    ad.rewardSeconds = 5;
    ad.now = [] { return 0.0; };
    presenter->showFullScreen(ad);
    auto* o = eng::World::current()->find(kind == eng::ads::FullScreenAd::Kind::RewardedVideo ? "RewardedVideoAd"
                                                                                              : "InterstitialAd");
    EXPECT_NE(o, nullptr);
    return *o;
  }
};

TEST_F(AdLayout, TheInterstitialsCaptionsFitAndItsPartsKeepApart) {
  auto& ad = fullScreen(eng::ads::FullScreenAd::Kind::Interstitial);
  expectCaptionsFit(ad);
  expectApart(ad, {"AdBadge", "Network", "adCloseBtn", "Creative", "Footer"});
  auto& card = *ad.findDescendant("Creative");
  expectApart(card, {"AdScene", "Pitch", "Feature", "adInstallBtn"});
  std::vector<Rect> rows;
  for (auto* c : card.children())
    if (c->name == "Feature") rows.push_back(eng::ui::canvasRect(*c));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(overlap(rows[0], rows[1]));
  EXPECT_FALSE(overlap(rows[1], rows[2]));
  EXPECT_FALSE(overlap(rows[2], eng::ui::canvasRect(*card.findChild("adInstallBtn"))));
}

TEST_F(AdLayout, TheRewardedVideosCountdownFitsInItsTopBarWhateverItSays) {
  auto& ad = fullScreen(eng::ads::FullScreenAd::Kind::RewardedVideo);
  auto* countdown = ad.findDescendant("rewardCountdown");
  ASSERT_NE(countdown, nullptr);
  for (double left : {5.0, 0.0}) {  // "Reward in 5", then the longest: "Reward earned!"
    countdown->get<eng::ui::Text>()->text = game::AdCountdown::caption(left);
    expectCaptionsFit(ad);
  }
  expectApart(ad, {"AdBadge", "Countdown", "adCloseBtn", "Creative", "Footer"});
  expectApart(*ad.findDescendant("Creative"), {"AdScene", "ProgressTrack", "Pitch", "Feature", "adInstallBtn"});
}

TEST_F(AdLayout, TheBannersCaptionsFit) {
  presenter->showBanner({});
  auto* banner = eng::World::current()->find("BannerAd");
  ASSERT_NE(banner, nullptr);
  expectCaptionsFit(*banner);
  auto& body = *banner->findDescendant("Creative");
  expectApart(body, {"Icon", "Line", "Play"});
  expectApart(body, {"Logo", "Line"});
}

TEST_F(AdLayout, TheSplashSpinnerTurnsClearOfItsCaptionAndTheCar) {
  auto* ui = game::UIManager::inst.get();
  ASSERT_NE(ui, nullptr);
  auto& splash = *ui->splashScreen.get();
  expectCaptionsFit(splash);
  expectApart(splash, {"Logo", "Tagline", "Disc", "LoadingText", "Studio"});
  auto* spinner = splash.findDescendant("spinner");
  ASSERT_NE(spinner, nullptr);
  for (int angle = 0; angle < 360; angle += 15) {
    spinner->setLocalEulerAngles({0, 0, static_cast<float>(angle)});
    expectApart(splash, {"spinner", "LoadingText", "Studio", "Glow"});
    // The car turns too: its picture's circle stays between the tagline and the spinner.
    auto* car = splash.findDescendant("carImg");
    car->setLocalEulerAngles({0, 0, static_cast<float>(angle)});
    expectApart(splash, {"Tagline", "carImg", "spinner"});
  }
}

}  // namespace
