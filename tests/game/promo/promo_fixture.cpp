/*
 * Drives the more-games panel against a local HTTP service and reads back what it shows. The scene
 * gets the service's URL at construction, and open() goes through the UI. The other helpers look
 * the panel up through its global instance, so they tolerate its absence.
 */
#include "promo_fixture.h"

#include <nlohmann/json.hpp>

namespace promo_test {

namespace {
test::Harness::Config withService(const PromoService& service) {
  test::Harness::Config c;
  c.today = kToday;
  c.promoUrl = service.url(kServicePath);
  return c;
}
}  // namespace

// Icon names are relative to "url": id "7" gives "7.png", which the service looks up under
// /icons/.
std::string replyListing(const PromoService& service, const std::vector<Game>& games) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& g : games)
    list.push_back({{"nm", g.name}, {"ds", g.description}, {"ic", g.id + ".png"}, {"id", g.id}});
  return nlohmann::json{{"url", service.url("/icons/")}, {"list", list}}.dump();
}

// service must be declared before scene, since its URL is read while scene is constructed.
PromoScene::PromoScene() : scene(withService(service)) { scene.endSplash(); }

game::MoreGames& PromoScene::open() {
  scene.ui().MoreGameScreenOn();
  auto* screen = scene.ui().moreGameScreen.get();
  // Throws because ASSERT macros cannot be used in a function that returns a value.
  if (!screen || !screen->get<game::MoreGames>()) throw std::runtime_error("the more-games panel did not open");
  return *screen->get<game::MoreGames>();
}

void PromoScene::close() {
  if (auto* p = game::MoreGames::inst.get()) p->DestroyThis();
  scene.step();
}

bool PromoScene::settle(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // done() is tested before the deadline, so success in the last frame still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    scene.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<eng::GameObject*> PromoScene::entries() {
  auto* panel = game::MoreGames::inst.get();
  auto* content = panel ? panel->content.get() : nullptr;
  if (!content) return {};
  std::vector<eng::GameObject*> out;
  for (auto* c : content->children())
    if (!c->destroyed()) out.push_back(c);
  return out;
}

// False also when there is no panel.
bool PromoScene::errorShown() {
  auto* panel = game::MoreGames::inst.get();
  return panel && panel->errorText && panel->errorText->activeSelf();
}

bool PromoScene::spinnerShown() {
  auto* panel = game::MoreGames::inst.get();
  return panel && panel->loaderImage && panel->loaderImage->activeSelf();
}

}  // namespace promo_test
