/*
 * Boots the endless scene past its splash and drives it by tapping the real controls, so tests
 * start from the state a player would reach. The tests then step frames themselves and use the
 * helpers to quiet the obstacle chain, place objects or read the countdown. PlacementWatch
 * compares the tagged live objects between two looks to report what was newly placed.
 */
#include "endless_run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/text.h"
#include "game/core/tags.h"

namespace endless_test {

namespace {
test::Harness::Config seeded(uint64_t seed) {
  test::Harness::Config c;
  c.seed = seed;
  return c;
}
}  // namespace

EndlessRun::EndlessRun(uint64_t seed) : EndlessScene(seeded(seed)) {
  h.frames(1);
  endSplash();
}

eng::GameObject& EndlessRun::tunel() {
  auto* t = gm().tunel.get();
  if (!t) throw std::runtime_error("no road head: the run is not prepared");
  return *t;
}

// A failed ASSERT returns from this function only, so start() still goes on to its own tap.
void EndlessRun::prepare() { ASSERT_TRUE(h.tap("homePlayBtn")); }

void EndlessRun::start() {
  prepare();
  ASSERT_TRUE(h.tap("playBtn"));
  // Taken after the tap has been handled, so sinceStart() leaves out the time spent on the home
  // screen.
  startTime_ = world().clock.time;
}

void EndlessRun::keepRoadHeadInRange() { road().distenceForRemove = 1e6f; }

void EndlessRun::stopObstacleChain() { ui().cancelInvoke("RandomInvoke"); }

eng::GameObject* EndlessRun::spawnAtCar(const std::string& templatePath, eng::GameObject* parent) {
  auto& c = car().object();
  return world().instantiate(eng::Resources::get().templ(templatePath), c.position(), c.rotation(), parent);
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

// Objects already alive become the baseline, so the first look() reports only later ones.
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
  // Replaced rather than merged, so destroyed objects drop out and a later one at a reused address
  // can count as new.
  seen_ = std::move(now);
  return news;
}

}  // namespace endless_test
