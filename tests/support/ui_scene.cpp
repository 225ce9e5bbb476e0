/*
 * Boots the endless scene with a fake ad SDK installed, then lets UI tests press keys, wait for
 * panels and look up objects and sounds. The constructor needs its order: the booted ad manager is
 * destroyed and scene 0 loaded again after the fake goes in, so the manager that tests meet is
 * created with the fake present. Below it, two helpers capture log lines and prepare a store for a
 * later launch.
 */
#include "ui_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/audio/audio_system.h"

namespace ui_test {

namespace {
test::Harness::Config harnessConfig(const UiScene::Config& c) {
  test::Harness::Config out;
  out.today = c.today;
  out.dataDir = c.dataDir;
  return out;
}
}  // namespace

UiScene::UiScene(Config config) : EndlessScene(harnessConfig(config)) {
  // The manager built at boot took the local network: rebuild the scene around a fake one.
  auto fake = std::make_unique<test::FakeAdsSdk>();
  // Taken before the move, which leaves fake empty; install() receives the ownership and sdk is a
  // plain view of the object.
  sdk = fake.get();
  eng::ads::AdsSdk::install(std::move(fake));
  if (auto* m = game::AdsManager::inst.get()) world().destroy(&m->object());
  world().loadSceneNow(0);
  step();  // first run: the ad manager shows the launch splash
  if (config.endSplash) endSplash();
}

game::AudioAndVibrateManager& UiScene::audio() {
  auto* a = game::AudioAndVibrateManager::inst.get();
  if (!a) throw std::runtime_error("no AudioAndVibrateManager");
  return *a;
}

eng::NullAudioBackend& UiScene::sound() {
  return dynamic_cast<eng::NullAudioBackend&>(world().system<eng::AudioSystem>().backend());
}

float UiScene::listenerVolume() { return world().system<eng::AudioSystem>().listenerVolume(); }

void UiScene::pressBack() {
  auto r = h.run("key tap escape");
  if (!r.ok) ADD_FAILURE() << r.error;
}

void UiScene::reloadHome() {
  world().loadScene(0);
  step(2);
}

void UiScene::startRun() {
  ASSERT_TRUE(h.tap("homePlayBtn"));
  carIgnoresContacts();
  ASSERT_TRUE(h.tap("playBtn"));
}

// 120 steps cover two seconds at 60 frames a second. Each check comes before its step, so the last
// return is what sees a panel that appears on step 120.
bool UiScene::runUntilGameOverPanel() {
  for (int i = 0; i < 120; ++i) {
    if (game::isShown(ui().gameOverPanel)) return true;
    step();
  }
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

// The sink's lambda holds this, so it is replaced before lines_ is destroyed.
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
  // Destroyed when the constructor returns, so the session that runs write() is over before a test
  // launches on dir_.
  test::Harness first(c);
  write();
}

PreparedStore::~PreparedStore() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace ui_test
