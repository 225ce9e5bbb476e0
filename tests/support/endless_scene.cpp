/*
 * Boots the endless scene through a Harness with ads forced off, whatever the caller's config
 * says, and gives tests short steps to drive it. The accessors look their part up afresh on each
 * call. The splash, contact and crash helpers go through them, so a missing part surfaces there as
 * an exception.
 */
#include "endless_scene.h"

#include "scene_parts.h"

namespace test {

namespace {
Harness::Config adsOff(Harness::Config c) {
  c.ads.enabled = false;
  return c;
}
}  // namespace

EndlessScene::EndlessScene(Harness::Config config) : h(adsOff(std::move(config))) {}

game::UIManager& EndlessScene::ui() { return published<game::UIManager>("no UIManager in the scene"); }

game::PlayerManager& EndlessScene::car() { return published<game::PlayerManager>("no car in the scene"); }

game::GameManager& EndlessScene::gm() { return published<game::GameManager>("no GameManager in the scene"); }

game::TrailRendererWith2DCollider& EndlessScene::road() {
  return published<game::TrailRendererWith2DCollider>("no road builder: the run is not prepared");
}

void EndlessScene::step(int frames) { runFrames(world(), frames); }

void EndlessScene::stepFor(double seconds) { runFor(world(), seconds); }

void EndlessScene::endSplash() {
  game::setShown(ui().splashScreen, false);
  step();
}

void EndlessScene::carIgnoresContacts(bool ignore) { ignoreContacts(car().object(), ignore); }

void EndlessScene::crashNextFrame() {
  // A test may have switched the car's contacts off earlier; the stone can only crash it with them
  // on.
  carIgnoresContacts(false);
  auto& c = car().object();
  world().instantiate(eng::Resources::get().templ("Prefab/Stone"), c.position(), c.rotation(), gm().Obstacles.get());
}

}  // namespace test
