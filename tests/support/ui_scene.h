#pragma once
// The real endless scene booted headless for the menu, sound and result-panel
// tests, with the ad manager talking to a FakeAdsSdk: nothing is ever filled
// unless a test says so. The launch splash has ended, so the plain home screen
// shows.
//
//   UiScene s;                  // home screen, fresh store
//   s.pressBack();              // the back key, down for one frame
//   s.startRun();               // play, then the start control
//   s.crashNextFrame();         // a stone on the car
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "endless_scene.h"
#include "engine/audio/null_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "fake_ads_sdk.h"
#include "game/ads/ads_manager.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace ui_test {

class UiScene : public test::EndlessScene {
 public:
  struct Config {
    std::optional<std::string> today;              // dd/MM/yyyy
    std::optional<std::filesystem::path> dataDir;  // a store prepared by the test
    bool endSplash = true;                         // hide the launch splash after the first frame
  };
  UiScene() : UiScene(Config{}) {}
  explicit UiScene(Config config);

  test::FakeAdsSdk* sdk = nullptr;

  game::AudioAndVibrateManager& audio();
  // The silent sound back end, which records what was played.
  eng::NullAudioBackend& sound();
  float listenerVolume();

  // The back key goes down for one frame and up the next.
  void pressBack();
  // Reloads scene 0 as the game does, and runs its first frame.
  void reloadHome();

  // Taps play on the home screen and the start control of the ready run. The car
  // ignores contacts until crashNextFrame() (the road turns at random and nobody steers).
  void startRun();
  // Runs frames until the game-over panel shows (at most 2 s); false when it does not.
  bool runUntilGameOverPanel();

  // Live objects so named.
  std::vector<eng::GameObject*> named(const std::string& name);
  // How many of the clips started so far had this resource path.
  int plays(const std::string& clipPath);
};

// Collects the engine's log lines while it lives.
class LogLines {
 public:
  LogLines();
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  bool contains(const std::string& part) const;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// A data directory left by a first session that wrote these values, for tests
// of what a launch does with a stored state. Removed when this goes.
class PreparedStore {
 public:
  explicit PreparedStore(const std::function<void()>& write);
  ~PreparedStore();
  PreparedStore(const PreparedStore&) = delete;
  PreparedStore& operator=(const PreparedStore&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  // A scene configuration that launches on this store.
  UiScene::Config config() const {
    UiScene::Config c;
    c.dataDir = dir_;
    return c;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace ui_test
