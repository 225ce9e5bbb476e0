// The launch splash on the endless canvas: our logo, the spinning car, a
// tagline, a busy spinner and the studio's name. Drawn over every other panel
// and taking presses while shown; hidden as the scene loads (the ad manager
// shows it when it first runs).
#include "content/splash_ui.h"

#include "content/ui_kit.h"
#include "engine/ui/canvas.h"
#include "game/endless/ui_manager.h"
#include "game/ui/loading.h"
#include "game/ui/splash_screen_manager.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

void buildSplash(World& w, GameObject& canvas) {
  auto* ui = canvas.get<game::UIManager>();
  auto& panel = fill(w, canvas, "splashScreen");
  panel.add<Image>(Color::hex(0x2F7BE0));
  panel.add<CanvasGroup>();

  // Soft light behind the car.
  auto& glow = node(w, panel, "Glow", anchor::Center, {0, 40}, {620, 620});
  card(glow, Color(1, 1, 1, 0.10f), 310, false).raycastTarget = false;
  auto& disc = node(w, glow, "Disc", anchor::Center, {0, 0}, {470, 470});
  card(disc, Color(1, 1, 1, 0.16f), 235, false).raycastTarget = false;

  auto& logo = node(w, panel, "Logo", anchor::Top, {0, 150}, {600, 225});
  picture(logo, "Sprite/UI/logo");
  auto& tagline = node(w, panel, "Tagline", anchor::Top, {0, 400}, {640, 60});
  label(tagline, "Steer. Collect. Drive on!", 40);

  auto& car = node(w, panel, "carImg", anchor::Center, {0, 40}, {400, 400});
  picture(car, "Sprite/Splash/car");

  auto& spinner = node(w, panel, "spinner", anchor::Bottom, {0, -262}, {96, 96});
  spinner.get<RectTransform>()->pivot = {0.5f, 0.5f};  // it turns about its centre
  picture(spinner, "Sprite/Splash/spinner");
  spinner.add<game::Loading>();
  auto& loading = node(w, panel, "LoadingText", anchor::Bottom, {0, -160}, {400, 44});
  label(loading, "LOADING", 30, Color(1, 1, 1, 0.9f), false);

  auto& studio = node(w, panel, "Studio", anchor::Bottom, {0, -60}, {500, 40});
  label(studio, "TEVRA GAMES", 26, Color(1, 1, 1, 0.7f), false);

  auto& splash = panel.add<game::SplashScreenManager>();
  splash.carImg = car.ref();
  if (ui) ui->splashScreen = panel.ref();
  panel.setActive(false);
}

}  // namespace content
