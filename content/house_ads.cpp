#include "content/house_ads.h"

#include "content/canvas_size.h"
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
// Used for both the sky and the strip that squares off its foot; the two must match or a seam
// shows at the horizon.
const Color kAdSky = Color::hex(0x74B9E8);
const Color kAdGrass = Color::hex(0x7CC65A);
const Color kMuted = Color::hex(0x9AA3B8);

// Opens Skivo's store page, as following one of our house ads does.
void openStorePage() { Device::get().openUrl(game::storeDetailsUrl(values::kAppId)); }

// The canvas is kept across scene loads, so whoever builds on it must also destroy it; the
// presenter does so through the reference it stores.
GameObject& overlayCanvas(World& w, const std::string& name, int order) {
  auto& root = w.create(name);
  root.add<Canvas>(order);
  root.add<RectTransform>().stretch(0, 0, 0, 0);
  w.keepAcrossLoads(&root);
  return root;
}

// The small "AD" marker every ad carries.
void adBadge(World& w, GameObject& parent, Vec2 at, Vec2 position, float height) {
  // Sizes follow from the height: 44 gives a badge 66 wide with a 27.28 caption.
  auto& badge = node(w, parent, "AdBadge", at, position, {height * 1.5f, height});
  card(badge, palette::Gold, height * 0.3f, false).raycastTarget = false;
  label(fill(w, badge, "Caption"), "AD", height * 0.62f, palette::Ink, false);
}

// A stretch of the game's road seen from above: asphalt, kerbs and a dashed centre line.
GameObject& road(World& w, GameObject& parent, Vec2 position, Vec2 size) {
  auto& r = node(w, parent, "Road", anchor::Bottom, position, size);
  card(r, values::kKerb, 0, false).raycastTarget = false;
  auto& asphalt = fill(w, r, "Asphalt", 14);
  asphalt.get<RectTransform>()->stretch(14, 0, 14, 0);  // kerbs left and right only
  asphalt.add<Image>(values::kAsphalt).raycastTarget = false;
  constexpr int kDashes = 4;
  for (int i = 0; i < kDashes; ++i) {
    // Dashes sit a quarter of the road's height apart. In the full-screen ad the road is 326.4
    // high, so they start at 24, 105.6, 187.2 and 268.8.
    auto& dash = node(w, asphalt, "Dash", anchor::Top, {0, 24.0f + i * size.y / kDashes}, {10, 44});
    card(dash, Color(1, 1, 1, 0.75f), 5, false).raycastTarget = false;
  }
  return r;
}

// The ad's picture: the game's logo in the sky, the road running up to the
// horizon with our car on it and coins on the grass beside it.
GameObject* scene(World& w, GameObject& parent, Vec2 position, Vec2 size) {
  auto& view = node(w, parent, "AdScene", anchor::Top, position, size);
  card(view, kAdGrass, 28, false).raycastTarget = false;
  // Sky and road share the height between them: of 480 the sky takes 153.6 and the road the other
  // 326.4, so the road ends right at the horizon.
  float horizon = size.y * 0.32f;
  auto& sky = node(w, view, "Sky", anchor::Top, {0, 0}, {size.x, horizon});
  card(sky, kAdSky, 28, false).raycastTarget = false;
  // As high as the card's corner radius of 28, just enough to cover the rounding.
  auto& skyEdge = node(w, sky, "Horizon", anchor::Bottom, {0, 0}, {size.x, 28});
  skyEdge.add<Image>(kAdSky).raycastTarget = false;  // squares off the sky's lower corners
  road(w, view, {0, 0}, {230, size.y - horizon});
  auto& logo = node(w, view, "Logo", anchor::Top, {0, 10}, {340, horizon - 16});
  picture(logo, "Sprite/UI/logo");
  auto& car = node(w, view, "HeroCar", anchor::Center, {0, size.y * 0.2f}, {96, 168});
  picture(car, "Sprite/Car/0");
  for (int i = 0; i < 3; ++i) {
    // The coins zigzag down the picture: x is -200, 200, -200 and y is -10, 70, 150. The road
    // reaches only 115 from the centre, so they stay on the grass.
    auto& coin = node(w, view, "Coin", anchor::Center, {-200.0f + (i % 2) * 400, -10.0f + i * 80}, {62, 62});
    picture(coin, "Sprite/Coin");
  }
  return &car;
}

// One selling point: a round badge with the feature's icon and a line of text.
void featureLine(World& w, GameObject& parent, float y, Color badge, const std::string& icon, const std::string& text) {
  auto& row = node(w, parent, "Feature", anchor::Top, {0, y}, {560, 56});
  auto& dot = node(w, row, "Badge", anchor::Left, {0, 0}, {52, 52});
  // A radius of half the 52 side turns the card into a circle.
  card(dot, badge, 26, false).raycastTarget = false;
  picture(fill(w, dot, "Icon", 10), icon);
  auto& t = node(w, row, "Text", anchor::Left, {72, 0}, {488, 56});
  label(t, text, 26, palette::Ink, false).align = TextAlign::Left;
}

class HouseAdPresenter : public ads::AdPresenter {
 public:
  void showFullScreen(const ads::FullScreenAd& ad) override {
    // Comes before the world check: even when there is no world to build in, the previous ad is
    // gone.
    hideFullScreen();
    World* w = World::current();
    if (!w) return;
    overlay_ = w->build([&](World& world) { return &buildFullScreen(world, ad); })->ref();
  }

  void hideFullScreen() override {
    // The reference may be empty, when nothing was shown or the object has gone, so it is tested
    // first. The object is destroyed through its own world, which need not be the current one.
    if (auto* o = overlay_.get()) o->world().destroy(o);
    overlay_.reset();
  }

  void showBanner(std::function<void()> clickThrough) override {
    if (banner_) return;
    World* w = World::current();
    if (!w) return;
    banner_ = w->build([&](World& world) { return &buildBanner(world, clickThrough); })->ref();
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

    // Top bar: the AD marker, then who serves the ad (a video: how long until
    // its reward), and the close control on the right.
    adBadge(w, root, anchor::TopLeft, {28, 44}, 44);
    // A press runs ad.close. This builder adds no removal of its own; the overlay goes when
    // hideFullScreen is called.
    auto& close = mainControl(
        iconButton(w, root, "adCloseBtn", anchor::TopRight, {-24, 24}, 84, Color(1, 1, 1, 0.16f), "close", ad.close));
    close.get<RectTransform>()->pivot = {1, 0};
    // Stays null for an interstitial, and so also decides below whether the progress bar is built.
    game::AdCountdown* countdown = nullptr;
    if (video) {
      auto& pill = node(w, root, "Countdown", anchor::TopLeft, {108, 38}, {280, 56});
      card(pill, Color(1, 1, 1, 0.14f), 28, false).raycastTarget = false;
      auto& text = fill(w, pill, "rewardCountdown");
      // The caption is filled in from the seconds left now, so the pill reads right from the
      // moment it is built.
      auto& caption = label(text, game::AdCountdown::caption(ad.secondsLeft()), 28, palette::Gold, false);
      countdown = &root.add<game::AdCountdown>();
      countdown->ad = ad;
      countdown->label = Ref<Text>(&caption);
    } else {
      auto& network = node(w, root, "Network", anchor::TopLeft, {108, 44}, {360, 44});
      label(network, "Tevra Games", 28, kMuted, false).align = TextAlign::Left;
    }

    auto& cardObj = node(w, root, "Creative", anchor::Top, {0, 140}, {640, 1040});
    card(cardObj, palette::Card, 44).raycastTarget = false;
    GameObject* hero = scene(w, cardObj, {0, 24}, {592, 480});

    if (countdown) {
      // How far the video has played, along the foot of its picture.
      auto& track = node(w, cardObj, "ProgressTrack", anchor::Top, {0, 518}, {592, 10});
      card(track, Color::hex(0xDDE2EC), 5, false).raycastTarget = false;
      auto& bar = fill(w, track, "Progress");
      auto& fillImg = bar.add<Image>(palette::Gold);
      fillImg.type = ImageType::Filled;
      fillImg.fillAmount = 0;
      fillImg.raycastTarget = false;
      countdown->progress = Ref<Image>(&fillImg);
      // Gives the countdown the car in the picture as well as the bar.
      countdown->car = hero ? hero->ref() : Ref<GameObject>();
    }

    auto& pitch = node(w, cardObj, "Pitch", anchor::Top, {0, 546}, {592, 56});
    label(pitch, "Steer up the endless road!", 36, palette::Ink, false);
    featureLine(w, cardObj, 624, palette::Orange, "Sprite/Slicing/store", "Collect coins, unlock 6 cars");
    featureLine(w, cardObj, 690, palette::Red, "Sprite/Slicing/dailySpin", "Spin the wheel every day");
    featureLine(w, cardObj, 756, palette::Blue, "Sprite/Slicing/levelMode", "Endless run and level mode");

    // The button outlives this call and ad is only a reference, so the callback is copied out and
    // the copy captured.
    auto follow = ad.clickThrough;
    textButton(w, cardObj, "adInstallBtn", anchor::Bottom, {0, -52}, {460, 124}, "Sprite/UI/button", "PLAY FREE",
               [follow] {
                 openStorePage();
                 if (follow) follow();
               });

    auto& footer = node(w, root, "Footer", anchor::Bottom, {0, -40}, {640, 40});
    label(footer, video ? "Watch to the end to earn your reward" : "A Tevra Games house ad", 24, kMuted, false);
    return root;
  }

  static GameObject& buildBanner(World& w, const std::function<void()>& clickThrough) {
    // The standard 320 x 50 banner, at two canvas units per point.
    auto& root = overlayCanvas(w, "BannerAd", kAdBannerOrder);
    root.get<Canvas>()->inPictures = false;  // a shared picture shows the game, not the ad
    // The creative's own colour runs the strip's width, so it adds no bars beside it.
    const Color creative = Color::hex(0x3384F2);
    auto& strip = node(w, root, "bannerView", anchor::Bottom, {0, 0}, {values::kCanvasSize.x, 100});
    strip.add<Image>(creative);
    auto& body = node(w, strip, "Creative", anchor::Center, {0, 0}, {640, 100});
    card(body, creative, 0, false);
    auto& follow = body.add<Button>([clickThrough] {
      openStorePage();
      if (clickThrough) clickThrough();
    });
    follow.takesFocus = false;  // a tap follows it; nobody asked the player to, so the focus never lands on it
    auto& thumb = node(w, body, "Icon", anchor::Left, {8, 0}, {84, 84});
    thumb.get<RectTransform>()->pivot = {0, 0.5f};
    picture(thumb, "Sprite/Car/0-thum");
    auto& logo = node(w, body, "Logo", anchor::Left, {100, -20}, {128, 48});
    logo.get<RectTransform>()->pivot = {0, 0.5f};
    picture(logo, "Sprite/UI/logo");
    auto& line = node(w, body, "Line", anchor::Left, {104, 24}, {340, 34});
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
