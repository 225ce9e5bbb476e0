#include "endless_run.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/core/tags.h"

namespace endless_test {

namespace {
test::Harness::Config seeded(uint64_t seed) {
  test::Harness::Config c;
  c.seed = seed;
  c.ads.enabled = false;  // no ad ever fills: screen changes happen at once, no video is ready
  return c;
}
}  // namespace

EndlessRun::EndlessRun(uint64_t seed) : h(seeded(seed)) {
  h.frames(1);
  // The launch splash covers the home screen for its first 7 s; it ends here as it
  // ends then, by hiding itself.
  if (auto* u = game::UIManager::inst.get()) game::setShown(u->splashScreen, false);
  h.frames(1);
}

game::UIManager& EndlessRun::ui() {
  auto* u = game::UIManager::inst.get();
  if (!u) throw std::runtime_error("no UIManager in the scene");
  return *u;
}

game::PlayerManager& EndlessRun::car() {
  auto* c = game::PlayerManager::inst.get();
  if (!c) throw std::runtime_error("no car in the scene");
  return *c;
}

game::GameManager& EndlessRun::gm() {
  auto* g = game::GameManager::inst.get();
  if (!g) throw std::runtime_error("no GameManager in the scene");
  return *g;
}

game::TrailRendererWith2DCollider& EndlessRun::road() {
  auto* r = game::TrailRendererWith2DCollider::inst.get();
  if (!r) throw std::runtime_error("no road builder: the run is not prepared");
  return *r;
}

eng::GameObject& EndlessRun::tunel() {
  auto* t = gm().tunel.get();
  if (!t) throw std::runtime_error("no road head: the run is not prepared");
  return *t;
}

void EndlessRun::prepare() { ASSERT_TRUE(h.tap("homePlayBtn")); }

void EndlessRun::start() {
  prepare();
  ASSERT_TRUE(h.tap("playBtn"));
  startTime_ = world().clock.time;
}

void EndlessRun::step(int frames) {
  for (int i = 0; i < frames; ++i) world().frame(eng::World::kHeadlessStep);
}

void EndlessRun::stepFor(double seconds) {
  const double until = world().clock.time + seconds - 1e-9;
  while (world().clock.time < until) step();
}

void EndlessRun::carIgnoresContacts(bool ignore) {
  if (auto* c = car().object().get<eng::BoxCollider>()) c->setEnabled(!ignore);
}

void EndlessRun::keepRoadHeadInRange() { road().distenceForRemove = 1e6f; }

void EndlessRun::stopObstacleChain() { ui().cancelInvoke("RandomInvoke"); }

eng::GameObject* EndlessRun::spawnAtCar(const std::string& templatePath, eng::GameObject* parent) {
  auto& c = car().object();
  return world().instantiate(eng::Resources::get().templ(templatePath), c.position(), c.rotation(), parent);
}

void EndlessRun::crashNextFrame() {
  carIgnoresContacts(false);
  spawnAtCar("Prefab/Stone", gm().Obstacles.get());  // as the generator places it
}

std::vector<eng::GameObject*> EndlessRun::tagged(const std::string& tag) {
  std::vector<eng::GameObject*> out;
  for (auto* o : world().liveObjects())
    if (o->tag == tag) out.push_back(o);
  return out;
}

std::string EndlessRun::countdownText() {
  auto* o = world().find("CountDownText");
  auto* t = o ? o->get<eng::ui::Text>() : nullptr;
  return t ? t->text : "";
}

PlacementWatch::PlacementWatch(eng::World& world) : world_(world) { seen_ = placed(); }

std::set<const eng::GameObject*> PlacementWatch::placed() {
  std::set<const eng::GameObject*> out;
  for (auto* o : world_.liveObjects())
    if (o->tag == game::tags::Stone || o->tag == game::tags::Platform || o->tag == game::tags::Coin) out.insert(o);
  return out;
}

PlacementWatch::News PlacementWatch::look() {
  News news;
  auto now = placed();
  for (auto* o : now) {
    if (seen_.count(o)) continue;
    if (o->tag == game::tags::Coin)
      ++news.coins;
    else
      ++news.obstacles;
  }
  seen_ = std::move(now);
  return news;
}

}  // namespace endless_test
