// The launch splash on the endless canvas: our logo, the spinning car, a
// tagline, a busy spinner and the studio's name. Drawn over every other panel
// and taking presses while shown; hidden as the scene loads (the ad manager
// shows it when it first runs).
#include "content/splash_ui.h"

#include "content/canvas_size.h"
#include "content/ui_kit.h"
#include "engine/ui/canvas.h"
#include "game/endless/ui_manager.h"
#include "game/ui/loading.h"
#include "game/ui/splash_screen_manager.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

namespace {
const Color kSplashSky = Color::hex(0x2F7BE0);
const Color kSplashHill = Color::hex(0x2466C4);
const Color kSplashHillFar = Color::hex(0x296FD2);
}  // namespace

void buildSplash(World& w, GameObject& canvas) {
  auto* ui = canvas.get<game::UIManager>();
  auto& panel = fill(w, canvas, "splashScreen");
  panel.add<Image>(kSplashSky);
  panel.add<CanvasGroup>();

  // Rolling hills along the foot of the screen, a far row and a near one: the
  // loading row sits on them.
  struct Hill {
    float x, top, size;
  };
  auto hills = [&](const char* name, Color color, std::initializer_list<Hill> row, float groundTop) {
    auto& ground = node(w, panel, name, anchor::Bottom, {0, 0},
                        {values::kCanvasSize.x, values::kCanvasSize.y - groundTop});
    ground.add<Image>(color).raycastTarget = false;
    for (const Hill& h : row) {
      auto& bump = node(w, ground, "Hill", anchor::TopLeft, {h.x - h.size / 2, h.top - groundTop}, {h.size, h.size});
      card(bump, color, h.size / 2, false).raycastTarget = false;
    }
  };
  hills("FarHills", kSplashHillFar, {{40, 905, 620}, {420, 940, 560}, {740, 890, 600}}, 1060);
  hills("NearHills", kSplashHill, {{-40, 1010, 560}, {330, 990, 600}, {700, 1030, 520}}, 1140);

  auto& logo = node(w, panel, "Logo", anchor::Top, {0, 120}, {600, 225});
  picture(logo, "Sprite/UI/logo");
  auto& tagline = node(w, panel, "Tagline", anchor::Top, {0, 362}, {640, 56});
  label(tagline, "Steer. Collect. Drive on!", 38);

  // Soft light behind the car, and a few coins around it.
  constexpr float kCarY = 40;  // from the centre of the screen
  auto& glow = node(w, panel, "Glow", anchor::Center, {0, kCarY}, {500, 500});
  card(glow, Color(1, 1, 1, 0.10f), 250, false).raycastTarget = false;
  auto& disc = node(w, glow, "Disc", anchor::Center, {0, 0}, {380, 380});
  card(disc, Color(1, 1, 1, 0.16f), 190, false).raycastTarget = false;
  const Vec2 coins[] = {{-250, -150}, {262, -90}, {-236, 170}, {250, 196}};
  const float coinSizes[] = {64, 52, 50, 62};
  for (int i = 0; i < 4; ++i) {
    auto& coin = node(w, panel, "Coin", anchor::Center, {coins[i].x, kCarY + coins[i].y}, {coinSizes[i], coinSizes[i]});
    coin.get<RectTransform>()->pivot = {0.5f, 0.5f};
    picture(coin, "Sprite/Coin");
  }

  auto& car = node(w, panel, "carImg", anchor::Center, {0, kCarY}, {360, 360});
  picture(car, "Sprite/Splash/car");

  // The loading row: the busy spinner, its caption under it with room to
  // turn, then the studio's name at the foot.
  auto& spinner = node(w, panel, "spinner", anchor::Bottom, {0, -262}, {84, 84});
  spinner.get<RectTransform>()->pivot = {0.5f, 0.5f};  // it turns about its centre
  picture(spinner, "Sprite/Splash/spinner");
  spinner.add<game::Loading>();
  auto& loading = node(w, panel, "LoadingText", anchor::Bottom, {0, -150}, {400, 40});
  label(loading, "LOADING", 28, Color(1, 1, 1, 0.92f), false);

  auto& studio = node(w, panel, "Studio", anchor::Bottom, {0, -48}, {500, 36});
  label(studio, "TEVRA GAMES", 24, Color(1, 1, 1, 0.6f), false);

  auto& splash = panel.add<game::SplashScreenManager>();
  splash.carImg = car.ref();
  if (ui) ui->splashScreen = panel.ref();
  panel.setActive(false);
}

}  // namespace content
