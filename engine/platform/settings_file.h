#pragma once
// Finding a usable settings.db in a data directory: creating it, checking that
// it is ours, moving a damaged one aside, and falling back to reading it when
// it cannot be written.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/sqlite_handle.h"

namespace eng {

struct SettingsFile {
  SqliteDb db;
  // False when the file can be read but not written (a read-only file, folder
  // or disk); readOnlyReason then says which, in words for the player.
  bool writable = true;
  std::string readOnlyReason;
};

// Opens (creating when absent) the settings database at file. A file that is
// not a settings database (garbage, another schema, corrupt pages, a folder)
// is renamed to <file>.damaged-<yyyyMMdd-HHmmss> with its -wal, -shm and
// -journal companions, and a fresh one is started holding the rows that can
// still be read from it (see settings_salvage.h). Copies of the game that
// create the file at the same moment each end with the same, one store.
// nullopt, with *why set, when no database can be had there.
std::optional<SettingsFile> openSettingsFile(const std::filesystem::path& file, std::string* why);

// Renames the database at file (a file, a folder, a link or a pipe) and its
// companion files to <file>.damaged-<stamp>, with a log line when that fails;
// never deletes. The new name, or nullopt when it could not be moved.
std::optional<std::filesystem::path> moveSettingsFileAside(const std::filesystem::path& file);

// The write-ahead log is checkpointed once it holds this many pages.
inline constexpr int kCheckpointPages = 128;

// How long opening may wait for another copy of the game holding the file
// (it runs once, before the first frame).
inline constexpr int kOpenWaitMs = 2000;

}  // namespace eng
