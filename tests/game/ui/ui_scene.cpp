/*
 * Boots the game through the harness, swaps in a fake ads SDK and rebuilds the scene, so that
 * tests decide when ads fill. Tests then act by script commands or direct calls and run frames to
 * see the effect. The scene's parts are looked up through their inst on each call. Two helpers
 * beside the scene catch log lines and prepare a settings folder, and both undo their work when
 * they are destroyed.
 */
#include "ui_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "game/endless/game_manager.h"

namespace ui_test {

namespace {
test::Harness::Config harnessConfig(const UiScene::Config& c) {
  test::Harness::Config out;
  out.today = c.today;
  out.dataDir = c.dataDir;
  out.ads.enabled = false;
  return out;
}
}  // namespace

UiScene::UiScene(Config config) : h(harnessConfig(config)) {
  // The manager built at boot took the local network: rebuild the scene around a fake one.
  auto fake = std::make_unique<test::FakeAdsSdk>();
  // The plain pointer is taken before the move, because install takes over ownership.
  sdk = fake.get();
  eng::ads::AdsSdk::install(std::move(fake));
  // The order matters: the fake is installed first, the old manager goes next, and the scene
  // loaded last builds its manager on the fake.
  if (auto* m = game::AdsManager::inst.get()) world().destroy(&m->object());
  world().loadSceneNow(0);
  frames(1);  // first run: the ad manager shows the launch splash
  if (config.endSplash) {
    // It ends as it ends after 7 s, by hiding itself.
    game::setShown(ui().splashScreen, false);
    frames(1);
  }
}

game::UIManager& UiScene::ui() {
  auto* u = game::UIManager::inst.get();
  if (!u) throw std::runtime_error("no UIManager in the scene");
  return *u;
}

game::AudioAndVibrateManager& UiScene::audio() {
  auto* a = game::AudioAndVibrateManager::inst.get();
  if (!a) throw std::runtime_error("no AudioAndVibrateManager");
  return *a;
}

game::PlayerManager& UiScene::car() {
  auto* c = game::PlayerManager::inst.get();
  if (!c) throw std::runtime_error("no car in the scene");
  return *c;
}

eng::NullAudioBackend& UiScene::sound() {
  // A cast to a reference throws std::bad_cast if the backend is of another type.
  return dynamic_cast<eng::NullAudioBackend&>(world().system<eng::AudioSystem>().backend());
}

float UiScene::listenerVolume() { return world().system<eng::AudioSystem>().listenerVolume(); }

void UiScene::frames(int n) {
  for (int i = 0; i < n; ++i) world().frame(eng::World::kHeadlessStep);
}

void UiScene::stepFor(double seconds) {
  // The tiny slack absorbs rounding: 30 frames of 1/60 s may add up to just under 0.5, and without
  // it a 31st would run.
  const double until = world().clock.time + seconds - 1e-9;
  while (world().clock.time < until) frames(1);
}

void UiScene::pressBack() {
  auto r = h.run("key tap escape");
  if (!r.ok) ADD_FAILURE() << r.error;
}

void UiScene::reloadHome() {
  world().loadScene(0);
  frames(2);
}

void UiScene::startRun() {
  ASSERT_TRUE(h.tap("homePlayBtn"));
  // Contacts go off before the run starts, so the car cannot crash on its way. A failed ASSERT
  // leaves only this method, not the calling test.
  ignoreContacts();
  ASSERT_TRUE(h.tap("playBtn"));
}

void UiScene::ignoreContacts(bool ignore) {
  if (auto* c = car().object().get<eng::BoxCollider>()) c->setEnabled(!ignore);
}

void UiScene::crash() {
  // startRun took the collider away, and without it the stone would touch nothing. No frame runs
  // here; the caller must run one for the crash.
  ignoreContacts(false);
  auto& c = car().object();
  auto* gm = game::GameManager::inst.get();
  world().instantiate(eng::Resources::get().templ("Prefab/Stone"), c.position(), c.rotation(),
                      gm ? gm->Obstacles.get() : nullptr);
}

bool UiScene::runUntilGameOverPanel() {
  for (int i = 0; i < 120; ++i) {
    if (game::isShown(ui().gameOverPanel)) return true;
    frames(1);
  }
  // Up to 120 frames are 2 s of play. This last look counts a panel that appears in the final
  // frame.
  return game::isShown(ui().gameOverPanel);
}

std::vector<eng::GameObject*> UiScene::named(const std::string& name) {
  std::vector<eng::GameObject*> out;
  for (auto* o : world().liveObjects())
    if (o->name == name) out.push_back(o);
  return out;
}

int UiScene::plays(const std::string& clipPath) {
  int n = 0;
  for (auto& c : sound().recent) n += c == clipPath;
  return n;
}

LogLines::LogLines() {
  eng::log::setSink([this](eng::log::Level, const std::string& line) { lines_.push_back(line); });
}

// An empty sink is set, not the one before, so two LogLines must not overlap.
LogLines::~LogLines() { eng::log::setSink({}); }

bool LogLines::contains(const std::string& part) const {
  for (auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

PreparedStore::PreparedStore(const std::function<void()>& write) : dir_(test::makeTempDir("skivo-ui-")) {
  test::Harness::Config c;
  c.dataDir = dir_;
  c.ads.enabled = false;
  // Booting on the folder first makes write() fill that folder's settings. This harness ends with
  // the constructor, before a test's scene opens the same folder.
  test::Harness first(c);
  write();
}

PreparedStore::~PreparedStore() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace ui_test
