#include "endless_scene.h"

#include <stdexcept>

#include "engine/physics/collider.h"

namespace test {

namespace {
Harness::Config adsOff(Harness::Config c) {
  c.ads.enabled = false;
  return c;
}
}  // namespace

EndlessScene::EndlessScene(Harness::Config config) : h(adsOff(std::move(config))) {}

game::UIManager& EndlessScene::ui() {
  auto* u = game::UIManager::inst.get();
  if (!u) throw std::runtime_error("no UIManager in the scene");
  return *u;
}

game::PlayerManager& EndlessScene::car() {
  auto* c = game::PlayerManager::inst.get();
  if (!c) throw std::runtime_error("no car in the scene");
  return *c;
}

game::GameManager& EndlessScene::gm() {
  auto* g = game::GameManager::inst.get();
  if (!g) throw std::runtime_error("no GameManager in the scene");
  return *g;
}

game::TrailRendererWith2DCollider& EndlessScene::road() {
  auto* r = game::TrailRendererWith2DCollider::inst.get();
  if (!r) throw std::runtime_error("no road builder: the run is not prepared");
  return *r;
}

void EndlessScene::step(int frames) {
  for (int i = 0; i < frames; ++i) world().frame(eng::World::kHeadlessStep);
}

void EndlessScene::stepFor(double seconds) {
  const double until = world().clock.time + seconds - 1e-9;
  while (world().clock.time < until) step();
}

void EndlessScene::endSplash() {
  game::setShown(ui().splashScreen, false);
  step();
}

void EndlessScene::carIgnoresContacts(bool ignore) {
  if (auto* c = car().object().get<eng::BoxCollider>()) c->setEnabled(!ignore);
}

void EndlessScene::crashNextFrame() {
  carIgnoresContacts(false);
  auto& c = car().object();
  world().instantiate(eng::Resources::get().templ("Prefab/Stone"), c.position(), c.rotation(), gm().Obstacles.get());
}

}  // namespace test
