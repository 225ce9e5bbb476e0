#include "content/house_ads.h"

#include "content/ui_kit.h"
#include "content/values.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_countdown.h"
#include "game/ui/store_link.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

namespace {

const Color kBackdrop = Color::hex(0x0E1220);
const Color kAdSky = Color::hex(0x74B9E8);
const Color kAdGrass = Color::hex(0x7CC65A);
const Color kMuted = Color::hex(0x9AA3B8);

// Opens Skivo's store page, as following one of our house ads does.
void openStorePage() { Device::get().openUrl(game::storeDetailsUrl(game::kAppId)); }

GameObject& overlayCanvas(World& w, const std::string& name, int order) {
  auto& root = w.create(name);
  root.add<Canvas>(order);
  root.add<RectTransform>().stretch(0, 0, 0, 0);
  w.keepAcrossLoads(&root);
  return root;
}

// The small "AD" marker every ad carries.
void adBadge(World& w, GameObject& parent, Vec2 at, Vec2 position, float height) {
  auto& badge = node(w, parent, "AdBadge", at, position, {height * 1.5f, height});
  card(badge, palette::Gold, height * 0.3f, false).raycastTarget = false;
  label(fill(w, badge, "Caption"), "AD", height * 0.62f, palette::Ink, false);
}

// A stretch of the game's road seen from above: asphalt, kerbs and a dashed centre line.
GameObject& road(World& w, GameObject& parent, Vec2 position, Vec2 size) {
  auto& r = node(w, parent, "Road", anchor::Center, position, size);
  card(r, values::kKerb, 18, false).raycastTarget = false;
  auto& asphalt = fill(w, r, "Asphalt", 14);
  asphalt.add<Image>(values::kAsphalt).raycastTarget = false;
  for (int i = 0; i < 5; ++i) {
    auto& dash = node(w, asphalt, "Dash", anchor::Top, {0, 30.0f + i * (size.y - 28) / 5}, {10, 44});
    card(dash, Color(1, 1, 1, 0.75f), 5, false).raycastTarget = false;
  }
  return r;
}

// The ad's picture: sky and grass, the road with our car on it and coins beside it.
GameObject* scene(World& w, GameObject& parent, Vec2 position, Vec2 size) {
  auto& view = node(w, parent, "AdScene", anchor::Top, position, size);
  card(view, kAdGrass, 28, false).raycastTarget = false;
  auto& sky = node(w, view, "Sky", anchor::Top, {0, 0}, {size.x, size.y * 0.3f});
  card(sky, kAdSky, 28, false).raycastTarget = false;
  road(w, view, {0, size.y * 0.08f}, {230, size.y * 0.8f});
  auto& car = node(w, view, "HeroCar", anchor::Center, {0, size.y * 0.12f}, {96, 168});
  picture(car, "Sprite/Car/0");
  for (int i = 0; i < 3; ++i) {
    auto& coin = node(w, view, "Coin", anchor::Center, {-200.0f + (i % 2) * 400, -110.0f + i * 90}, {62, 62});
    picture(coin, "Sprite/Coin");
  }
  return &car;
}

void featureLine(World& w, GameObject& parent, float y, const std::string& icon, const std::string& text) {
  auto& row = node(w, parent, "Feature", anchor::Top, {0, y}, {520, 56});
  auto& ic = node(w, row, "Icon", anchor::Left, {0, 0}, {48, 48});
  ic.get<RectTransform>()->pivot = {0, 0.5f};
  picture(ic, icon);
  auto& t = node(w, row, "Text", anchor::Left, {66, 0}, {450, 56});
  t.get<RectTransform>()->pivot = {0, 0.5f};
  label(t, text, 30, palette::Ink, false).align = TextAlign::Left;
}

class HouseAdPresenter : public ads::AdPresenter {
 public:
  void showFullScreen(const ads::FullScreenAd& ad) override {
    hideFullScreen();
    World* w = World::current();
    if (!w) return;
    overlay_ = w->build([&](World& world) { return &buildFullScreen(world, ad); })->ref();
  }

  void hideFullScreen() override {
    if (auto* o = overlay_.get()) o->world().destroy(o);
    overlay_.reset();
  }

  void showBanner(std::function<void()> clickThrough) override {
    if (banner_) return;
    World* w = World::current();
    if (!w) return;
    banner_ = w->build([&](World& world) { return &buildBanner(world, std::move(clickThrough)); })->ref();
  }

  void hideBanner() override {
    if (auto* o = banner_.get()) o->world().destroy(o);
    banner_.reset();
  }

 private:
  static GameObject& buildFullScreen(World& w, const ads::FullScreenAd& ad) {
    bool video = ad.kind == ads::FullScreenAd::Kind::RewardedVideo;
    auto& root = overlayCanvas(w, video ? "RewardedVideoAd" : "InterstitialAd", kAdOverlayOrder);
    root.add<Image>(kBackdrop);  // covers the game and takes every press

    adBadge(w, root, anchor::TopLeft, {28, 36}, 44);
    auto& network = node(w, root, "Network", anchor::TopLeft, {110, 36}, {360, 44});
    network.get<RectTransform>()->pivot = {0, 0};
    label(network, "Tevra Games", 28, kMuted, false).align = TextAlign::Left;
    auto& close = iconButton(w, root, "adCloseBtn", anchor::TopRight, {-24, 24}, 84, Color(1, 1, 1, 0.16f), "close",
                             ad.close);
    close.get<RectTransform>()->pivot = {1, 0};

    auto& cardObj = node(w, root, "Creative", anchor::Top, {0, 140}, {640, 1040});
    card(cardObj, palette::Card, 44).raycastTarget = false;
    GameObject* hero = scene(w, cardObj, {0, 24}, {592, 500});
    auto& logo = node(w, cardObj, "Logo", anchor::Top, {0, 26}, {400, 150});
    picture(logo, "Sprite/UI/logo");

    auto& pitch = node(w, cardObj, "Pitch", anchor::Top, {0, 548}, {580, 60});
    label(pitch, "Steer up the endless road!", 40, palette::Ink, false);
    featureLine(w, cardObj, 628, "Sprite/Slicing/coinSmall", "Collect coins, unlock six cars");
    featureLine(w, cardObj, 692, "Sprite/Slicing/dailySpin", "Spin the wheel every day");
    featureLine(w, cardObj, 756, "Sprite/Slicing/levelMode", "Endless run and level mode");

    auto follow = ad.clickThrough;
    auto& cta = textButton(w, cardObj, "adInstallBtn", anchor::Bottom, {0, -56}, {460, 130}, "Sprite/UI/button",
                           "PLAY FREE", [follow] {
                             openStorePage();
                             if (follow) follow();
                           });
    (void)cta;

    if (video) {
      // The video's own furniture: how long until the reward, and how far it has played.
      auto& pill = node(w, root, "Countdown", anchor::Top, {0, 32}, {300, 56});
      card(pill, Color(1, 1, 1, 0.14f), 28, false).raycastTarget = false;
      auto& text = node(w, pill, "rewardCountdown", anchor::Center, {0, 0}, {290, 50});
      auto& caption = label(text, game::AdCountdown::caption(ad.secondsLeft()), 30, palette::Gold, false);
      auto& track = node(w, cardObj, "ProgressTrack", anchor::Top, {0, 534}, {592, 10});
      card(track, Color::hex(0xDDE2EC), 5, false).raycastTarget = false;
      auto& bar = fill(w, track, "Progress");
      auto& fillImg = bar.add<Image>(palette::Gold);
      fillImg.type = ImageType::Filled;
      fillImg.fillAmount = 0;
      fillImg.raycastTarget = false;
      auto& countdown = root.add<game::AdCountdown>();
      countdown.ad = ad;
      countdown.label = Ref<Text>(&caption);
      countdown.progress = Ref<Image>(&fillImg);
      countdown.car = hero ? hero->ref() : Ref<GameObject>();
    }

    auto& footer = node(w, root, "Footer", anchor::Bottom, {0, -40}, {600, 40});
    label(footer, video ? "Watch to the end to earn your reward" : "A Tevra Games house ad", 24, kMuted, false);
    return root;
  }

  static GameObject& buildBanner(World& w, std::function<void()> clickThrough) {
    // The standard 320 x 50 banner, at two canvas units per point.
    auto& root = overlayCanvas(w, "BannerAd", kAdBannerOrder);
    auto& strip = node(w, root, "bannerView", anchor::Bottom, {0, 0}, {720, 100});
    strip.add<Image>(kBackdrop);
    auto& body = node(w, strip, "Creative", anchor::Center, {0, 0}, {640, 100});
    auto& bg = card(body, Color::hex(0x3384F2), 0, false);
    (void)bg;
    body.add<Button>([clickThrough] {
      openStorePage();
      if (clickThrough) clickThrough();
    });
    auto& thumb = node(w, body, "Icon", anchor::Left, {8, 0}, {84, 84});
    thumb.get<RectTransform>()->pivot = {0, 0.5f};
    picture(thumb, "Sprite/Car/0-thum");
    auto& logo = node(w, body, "Logo", anchor::Left, {100, -14}, {150, 56});
    logo.get<RectTransform>()->pivot = {0, 0.5f};
    picture(logo, "Sprite/UI/logo");
    auto& line = node(w, body, "Line", anchor::Left, {104, 26}, {330, 34});
    line.get<RectTransform>()->pivot = {0, 0.5f};
    label(line, "Steer up the endless road", 22, Color(1, 1, 1, 0.92f), false).align = TextAlign::Left;
    auto& play = node(w, body, "Play", anchor::Right, {-14, 0}, {150, 64});
    play.get<RectTransform>()->pivot = {1, 0.5f};
    card(play, palette::Green, 32, false).raycastTarget = false;
    label(fill(w, play, "Caption"), "PLAY", 30);
    adBadge(w, body, anchor::TopRight, {0, 0}, 22);
    body.findChild("AdBadge")->get<RectTransform>()->pivot = {1, 0};
    return root;
  }

  Ref<GameObject> overlay_, banner_;
};

}  // namespace

std::shared_ptr<ads::AdPresenter> makeHouseAdPresenter() { return std::make_shared<HouseAdPresenter>(); }

}  // namespace content
