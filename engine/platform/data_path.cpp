/*
 * Keeps one optional directory for the whole process behind a mutex; readers get their own copy,
 * empty until one is set.
 */
#include "engine/platform/data_path.h"

#include <mutex>

namespace eng {
namespace {
std::mutex gMutex;
std::optional<std::filesystem::path> gPath;
}  // namespace

std::optional<std::filesystem::path> persistentDataPath() {
  std::lock_guard lock(gMutex);
  return gPath;
}

void setPersistentDataPath(std::optional<std::filesystem::path> dir) {
  std::lock_guard lock(gMutex);
  gPath = std::move(dir);
}

}  // namespace eng
