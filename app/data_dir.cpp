/*
 * Finds the per-user folder and makes sure a directory exists, describing failures in a string the
 * caller may leave null.
 */
#include "app/data_dir.h"

#include <SDL.h>

#include <system_error>

namespace app {

std::optional<std::filesystem::path> defaultDataDir(std::string* error) {
  char* pref = SDL_GetPrefPath("tevra", "skivo");
  if (!pref) {
    if (error) *error = std::string("no per-user data folder: ") + SDL_GetError();
    return std::nullopt;
  }
  std::filesystem::path dir(pref);
  // SDL allocated this string, so SDL frees it, once the path holds its own copy.
  SDL_free(pref);
  return dir;
}

bool ensureDataDir(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create the data directory " + dir.string() + ": " + ec.message();
    return false;
  }
  // A failed status query also returns false here, so it is reported as not a directory.
  if (!std::filesystem::is_directory(dir, ec)) {
    if (error) *error = "the data directory " + dir.string() + " is not a directory";
    return false;
  }
  return true;
}

}  // namespace app
