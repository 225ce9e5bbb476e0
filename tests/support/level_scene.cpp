/*
 * Boots the level scene through a Harness and lets tests set it up by way of the stored settings.
 * The constructor stores level and score after the harness has booted, then reloads so that the
 * scene starts on them; a test that stores other values later has to call reload() too. From there
 * start() begins play and the step calls advance it.
 */
#include "level_scene.h"

#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "game/level/road_joint_handler.h"
#include "scene_parts.h"

namespace test {

namespace {
Harness::Config levelScene(uint64_t seed) {
  Harness::Config c;
  c.scene = 1;
  c.seed = seed;
  c.ads.enabled = false;
  return c;
}
}  // namespace

LevelScene::LevelScene(int level, int carriedScore, uint64_t seed) : h(levelScene(seed)) {
  store(game::keys::CurrentLevel, level);
  store(game::keys::PreviousScore, carriedScore);
  reload();
}

game::LevelMnager& LevelScene::lm() { return published<game::LevelMnager>("no LevelMnager in the scene"); }

game::LevelPlayerManager& LevelScene::car() { return published<game::LevelPlayerManager>("no level car in the scene"); }

void LevelScene::reload() {
  world().loadScene("Level");
  step(2);  // the load at the end of one frame, the scene's first run in the next
}

void LevelScene::start() {
  // The tap already records a test failure; the exception also stops the test, which could not go
  // on without play having started.
  if (!h.tap("lPlayBtn")) throw std::runtime_error("no play control to tap");
}

void LevelScene::step(int frames) { runFrames(world(), frames); }

void LevelScene::stepFor(double seconds) { runFor(world(), seconds); }

void LevelScene::carIgnoresContacts(bool ignore) { ignoreContacts(car().object(), ignore); }

eng::GameObject& LevelScene::touchAtCar(const std::string& tag) {
  auto& o = world().create(tag + "Touch");
  // The tag sorts the contact, while the name is only derived from it: "Coin" makes an object
  // called "CoinTouch".
  o.tag = tag;
  o.setPosition(car().object().position());
  o.add<eng::BoxCollider>(eng::Vec2{0.4f, 0.4f});
  return o;
}

std::vector<eng::GameObject*> LevelScene::tagged(const std::string& tag) {
  std::vector<eng::GameObject*> out;
  for (auto* o : world().liveObjects())
    if (o->tag == tag) out.push_back(o);
  return out;
}

std::vector<eng::GameObject*> LevelScene::roadPieces() {
  std::vector<eng::GameObject*> out;
  // Only roots are searched, so a joint handler on a child object does not count as a piece of its
  // own.
  for (auto* o : world().roots())
    if (o->get<game::RoadJointHandler>()) out.push_back(o);
  return out;
}

void LevelScene::store(const char* key, int value) { eng::Settings::get().setInt(key, value); }

int LevelScene::stored(const char* key, int fallback) { return eng::Settings::get().getInt(key, fallback); }

}  // namespace test
