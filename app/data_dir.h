#pragma once
// Where the game keeps its files (settings.db, the image cache).
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// SDL's per-user preference folder for org "tevra", app "skivo" (SDL creates
// it). nullopt, with *error set, when the platform has none.
std::optional<std::filesystem::path> defaultDataDir(std::string* error);

// Creates dir (and its parents) when missing. False, with *error set, when it
// cannot be made or is not a directory.
bool ensureDataDir(const std::filesystem::path& dir, std::string* error);

}  // namespace app
