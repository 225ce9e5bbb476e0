#pragma once
// The persistent settings store: string keys holding either a 32-bit signed
// integer or a text. Reads take a default that absent keys (and keys holding the
// other type) yield. Every write is committed before it returns.
//
// On disk it is `settings.db` in the data directory, an SQLite database in WAL
// mode with one table:
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);
// with exactly one of the two values set per row.
//
// Durability: journal_mode=WAL with synchronous=NORMAL. A commit has written its
// WAL frames to the file (the kernel's page cache) before the write call returns,
// so a killed or crashed process loses nothing. Only an operating-system crash or
// a power cut can drop the last few commits, and even then the database stays
// consistent. synchronous=FULL would add an fsync per write (milliseconds on
// ordinary storage, for every coin picked up), which buys nothing against the
// failure we guard against.
//
// Integers that someone else stored outside the 32-bit range read clamped to
// INT_MIN..INT_MAX (a hand-edited balance of 5000000000 reads as the most a
// balance can hold, not as nothing). A row whose shape is not "integer, no text"
// or "text, no integer" reads as the default for both kinds of read.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual std::string getString(std::string_view key, std::string_view defaultValue = "") const = 0;
  // Writes return false when the value could not be stored (logged); the store stays usable.
  virtual bool setInt(std::string_view key, int value) = 0;
  virtual bool setString(std::string_view key, std::string_view value) = 0;
  virtual bool deleteKey(std::string_view key) = 0;
  virtual bool hasKey(std::string_view key) const = 0;

  // True when values outlive the process.
  virtual bool persistent() const = 0;
};

// settings.db in a data directory.
class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens dataDir/settings.db, creating the directory and the file as needed. A
  // file that is not a settings database (garbage, another schema, corrupt pages)
  // is renamed to settings.db.damaged-<yyyyMMdd-HHmmss> (with its -wal, -shm and
  // -journal companions) and a fresh one is started. Returns null, with a log
  // line, when no database can be had there (unwritable directory, file locked
  // by another process, I/O error): the file is then left untouched.
  static std::unique_ptr<SqliteSettingsStore> open(const std::filesystem::path& dataDir);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int getInt(std::string_view key, int defaultValue = 0) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
  bool setInt(std::string_view key, int value) override;
  bool setString(std::string_view key, std::string_view value) override;
  bool deleteKey(std::string_view key) override;
  bool hasKey(std::string_view key) const override;
  bool persistent() const override { return true; }

  const std::filesystem::path& file() const { return file_; }

 private:
  SqliteSettingsStore(sqlite3* db, std::filesystem::path file);
  bool prepareStatements();
  bool runWrite(sqlite3_stmt* stmt, std::string_view key, const char* what);
  bool bindFailed(std::string_view key);
  int lookUp(std::string_view key) const;
  void readFailed(std::string_view key) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  mutable bool readFailureLogged_ = false;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* putInt_ = nullptr;
  sqlite3_stmt* putText_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

}  // namespace eng
