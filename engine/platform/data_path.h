#pragma once
// Where the app keeps files that outlive a run (the data directory the settings
// store lives in). Set once at start; absent when the app keeps nothing on disk.
#include <filesystem>
#include <optional>

namespace eng {

std::optional<std::filesystem::path> persistentDataPath();
void setPersistentDataPath(std::optional<std::filesystem::path> dir);

}  // namespace eng
