#pragma once
// The headless harness: boots the real game (or a test scene) in a fresh
// temporary data directory with a fixed seed, runs frames, drives the pointer
// and keys through the runner's own commands, and reads state.
//
//   test::Harness h;                 // scene 0, seed 1, empty data dir
//   h.tap("homePlayBtn");            // press + release: two frames
//   h.seconds(2);                    // 120 frames
//   EXPECT_EQ(h.dump()["scene"], 0);
//
// The runtime's state is process-wide, so one Harness lives at a time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "temp_dir.h"

namespace test {

class Harness {
 public:
  struct Config {
    int scene = 0;
    uint64_t seed = 1;
    std::optional<std::string> today;  // dd/MM/yyyy
    bool offline = false;
    app::AdsConfig ads;
    std::optional<std::string> promoUrl;
    // Reuse this data directory (left in place) instead of a fresh temporary one.
    std::optional<std::filesystem::path> dataDir;
  };

  // What a script run produced.
  struct RunResult {
    bool ok = false;
    std::string out;    // command output, one line per dump/probe/controls
    std::string error;  // "line N: ..." when !ok
    std::vector<std::string> lines() const;
  };

  Harness() : Harness(Config{}) {}
  explicit Harness(Config config);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  eng::World& world() { return session_->world(); }
  app::Session& session() { return *session_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  eng::HeadlessDevice& device() { return *device_; }

  // Runs script text with the runner; a parse or command error is reported in
  // the result. setUp, when given, sees the runner before it starts.
  RunResult run(const std::string& script, const std::function<void(app::ScriptRunner&)>& setUp = nullptr);

  void frames(uint64_t n);
  void seconds(double s);
  // Taps the active control so named (or PARENT/CHILD): false, with a test
  // failure recorded, when there is none.
  bool tap(const std::string& nameOrPath);

  nlohmann::json dump();
  nlohmann::json probe(const std::string& nameOrPath);
  std::vector<std::string> controls();

 private:
  // Runs script text that must succeed (a test failure otherwise); returns its output lines.
  std::vector<std::string> runOk(const std::string& script);

  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  eng::HeadlessDevice* device_ = nullptr;  // installed at boot, owned by the session
  std::unique_ptr<app::Session> session_;
};

}  // namespace test
