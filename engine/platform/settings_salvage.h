#pragma once
// Carrying the player's values out of a settings database that cannot go on
// being the store (damaged, refused by SQLite, deleted or replaced under the
// running game) into a fresh one.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace eng {

struct SqliteValueFree {
  void operator()(sqlite3_value* v) const;
};
using SqliteValue = std::unique_ptr<sqlite3_value, SqliteValueFree>;

// One prefs row as stored, both values with their own SQLite types.
struct SettingsRow {
  std::string key;
  SqliteValue intValue, textValue;
};

// The prefs rows that db can still give, read in the order they were first
// written, up to the first page that cannot be read. Of two rows with one key
// (a damaged index lets a second one in) the first stands: the later one was
// written by a store that could not see it.
std::vector<SettingsRow> readSettingsRows(sqlite3* db);

// The rows of the database at file (a copy of it and its log is read, so the
// file itself is left exactly as it was), reading past a header that SQLite
// refuses where the rest is sound. Empty when nothing can be read.
std::vector<SettingsRow> salvageSettingsRows(const std::filesystem::path& file);

// Writes rows into db's prefs table as one transaction, replacing what it holds
// under the same keys. Returns how many were written; 0, with *error set, when
// the transaction failed and nothing was written.
int carrySettingsRows(sqlite3* db, const std::vector<SettingsRow>& rows, std::string* error);

}  // namespace eng
