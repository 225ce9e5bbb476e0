#pragma once
// Owning handles for SQLite connections and prepared statements, so that every
// path out of the settings code (errors included) closes what it opened.
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* st) const;
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// Prepares sql on db; null (with *rc set) when SQLite refuses it. persistent
// marks a statement kept for the connection's lifetime.
SqliteStatement prepareStatement(sqlite3* db, const char* sql, int* rc, bool persistent = false);

// Resets a kept statement and clears its bindings when a use of it ends.
class StatementUse {
 public:
  explicit StatementUse(const SqliteStatement& st) : st_(st.get()) {}
  ~StatementUse();
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* st_;
};

}  // namespace eng
