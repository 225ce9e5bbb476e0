#pragma once
// The process-wide settings store.
#include <chrono>
#include <filesystem>

#include "engine/platform/settings_store.h"

namespace eng {

// The process-wide store the game reads and writes. The app opens it on its data
// directory at start; until then (and when opening fails) it is an in-memory
// store, so nothing ever has to check for its presence.
class Settings {
 public:
  // The current store. Do not keep the reference across open()/close().
  static SettingsStore& get();
  // How long a write waits for its commit: a game played in real time never
  // holds a frame for a slow disk; a run of fixed frames (headless, or driven
  // by a script) waits for each commit, so that a slow disk never changes
  // what the run does.
  static constexpr std::chrono::milliseconds kRealTimeWrites{SqliteSettingsStore::kWriteWaitMs};
  static constexpr std::chrono::milliseconds kFixedFrameWrites{30000};

  // Replaces the current store with dataDir/settings.db. Returns false (and
  // falls back to a fresh in-memory store, with a log line) when that fails.
  static bool open(const std::filesystem::path& dataDir, std::chrono::milliseconds writeWait = kRealTimeWrites);
  // Replaces the current store with an empty in-memory one (tests).
  static void openInMemory();
  // Closes the current store; the next get() starts an in-memory one.
  static void close();
};

}  // namespace eng
