#pragma once
// Where the user keeps pictures, as the desktop's user-dirs file says
// (XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, ~/.config by default),
// else ~/Pictures; and a fresh file in it that never replaces one already there.
//
// The file is read as data: only "$HOME" is expanded, nothing is run and no
// shell sees a value.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The environment the lookup reads; null: unset.
struct UserEnvironment {
  const char* home = nullptr;
  const char* configHome = nullptr;  // XDG_CONFIG_HOME
  static UserEnvironment current();  // the process's own
};

// XDG_PICTURES_DIR from the text of a user-dirs file: "$HOME/…" or an absolute
// path, quoted or not; nullopt when the file sets none, sets one of another
// form, or needs $HOME when home is null.
std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view fileText, const char* home);

// The pictures folder; nullopt, with *error set, when there is none to be had
// (no HOME and no absolute entry in the user-dirs file). The folder may not exist yet.
std::optional<std::filesystem::path> picturesFolder(const UserEnvironment& env, std::string* error);

// Creates dir when missing and a new empty file in it named
// "<stem>-YYYYMMDD-HHMMSS.png" from the local time `when`; when that name is
// taken, "<stem>-YYYYMMDD-HHMMSS-2.png" and so on. The file is created only if
// absent, so nothing is ever overwritten. nullopt, with *error set, when the
// folder or the file cannot be made.
std::optional<std::filesystem::path> newPictureFile(const std::filesystem::path& dir, const std::string& stem,
                                                    std::time_t when, std::string* error);

// path with a leading home folder written as "~", for telling the player.
std::string withTilde(const std::filesystem::path& path, const char* home);

}  // namespace eng
