#pragma once
// Start-up shared by the window, the headless runner and the tests: seeds the
// random source, sets the date, opens the settings store in the data directory,
// installs the device, registers the game's content, sets up the systems with
// the back ends given (null ones for headless runs) and loads the first scene.
//
// The runtime keeps process-wide state (random source, date, settings store,
// device, resources), so one Session runs at a time.
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/audio/backend.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/render/backend.h"

namespace app {

// The data directory and the settings store in it, opened: the first thing a
// boot needs, since content and the first scene read the store.
struct OpenedStore {
  bool ok = true;  // false when options.dataDir cannot be had (error says why)
  std::string error;
  std::optional<std::filesystem::path> dataDir;  // nullopt: settings are kept in memory
};
// Opens the store for these options (process-wide, as Session does).
OpenedStore openStore(const Options& options);

struct BootConfig {
  int scene = 0;                               // the scene loaded at start
  std::shared_ptr<eng::RenderBackend> render;  // null: a NullRenderBackend
  std::shared_ptr<eng::AudioBackend> audio;    // null: a NullAudioBackend
  std::unique_ptr<eng::Device> device;         // null: a HeadlessDevice
  // Runs once the systems exist, just before the first scene loads (the window
  // sets the screen size here, so the scene is laid out for it).
  std::function<void(eng::World&)> beforeScene;
  // openStore(options) already under way (the window opens the store on a
  // thread while X sets the window up); when not valid, boot opens it itself.
  std::future<OpenedStore> store;
};

class Session {
 public:
  // Boots a world. Null, with *error set, when the data directory cannot be had.
  static std::unique_ptr<Session> boot(const Options& options, BootConfig config, std::string* error);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  eng::World& world() { return *world_; }
  const Options& options() const { return options_; }
  // The data directory in use; nullopt when settings are kept in memory only.
  const std::optional<std::filesystem::path>& dataDir() const { return dataDir_; }

 private:
  Session() = default;
  Options options_;
  std::optional<std::filesystem::path> dataDir_;
  std::unique_ptr<eng::World> world_;
};

// Registers the game's scenes and templates once per process.
void registerContentOnce();

}  // namespace app
