#include "engine/platform/settings.h"

#include <memory>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/memory_settings_store.h"

namespace eng {
namespace {

std::mutex gMutex;
std::unique_ptr<SettingsStore> gStore;

}  // namespace

SettingsStore& Settings::get() {
  std::lock_guard lock(gMutex);
  if (!gStore) {
    log::info("settings: no data directory opened; settings are kept in memory");
    gStore = std::make_unique<MemorySettingsStore>();
  }
  return *gStore;
}

bool Settings::open(const std::filesystem::path& dataDir, std::chrono::milliseconds writeWait) {
  std::unique_ptr<SettingsStore> store;
  {
    // Close the previous store first, so the file is never held twice from here (and a
    // damaged file is not moved aside under our own open connection).
    std::lock_guard lock(gMutex);
    gStore.reset();
  }
  std::string why;
  store = SqliteSettingsStore::open(dataDir, &why, writeWait);
  bool opened = store != nullptr;
  if (!opened) {
    log::warn("settings: keeping settings in memory for this run; progress cannot be saved: ", why);
    store = std::make_unique<MemorySettingsStore>(why);
  } else {
    log::info("settings: using ", (dataDir / SqliteSettingsStore::kFileName).string());
  }
  std::lock_guard lock(gMutex);
  gStore = std::move(store);
  return opened;
}

void Settings::openInMemory() {
  std::lock_guard lock(gMutex);
  gStore = std::make_unique<MemorySettingsStore>();
}

void Settings::close() {
  std::lock_guard lock(gMutex);
  gStore.reset();
}

}  // namespace eng
