#include "engine/platform/sqlite_handle.h"

#include <sqlite3.h>

namespace eng {

// close_v2: a connection whose statements are still alive closes once they are finalized.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteFinalizer::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

SqliteStatement prepareStatement(sqlite3* db, const char* sql, int* rc, bool persistent) {
  sqlite3_stmt* st = nullptr;
  *rc = sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr);
  if (*rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return nullptr;
  }
  return SqliteStatement(st);
}

StatementUse::~StatementUse() {
  sqlite3_reset(st_);
  sqlite3_clear_bindings(st_);
}

}  // namespace eng
