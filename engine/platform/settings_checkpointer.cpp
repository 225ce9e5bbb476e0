#include "engine/platform/settings_checkpointer.h"

#include <sqlite3.h>

#include <utility>

namespace eng {

namespace {

// Whether this build has threads (a browser build without them checkpoints on
// the asking thread, to a disk in memory).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

}  // namespace

SettingsCheckpointer::SettingsCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
  if (kOwnThread) thread_ = std::thread([this] { run(); });
}

SettingsCheckpointer::~SettingsCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SettingsCheckpointer::now() { checkpoint(); }

void SettingsCheckpointer::ask() {
  if (!kOwnThread) return checkpoint();
  {
    std::lock_guard lock(mutex_);
    asked_ = true;
  }
  wake_.notify_one();
}

void SettingsCheckpointer::reopen() {
  std::lock_guard lock(mutex_);
  reopen_ = true;
}

void SettingsCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return asked_ || stopping_; });
    if (stopping_) return;
    asked_ = false;
    lock.unlock();
    checkpoint();
    lock.lock();
  }
}

void SettingsCheckpointer::checkpoint() {
  std::lock_guard work(work_);
  {
    std::lock_guard lock(mutex_);
    if (std::exchange(reopen_, false)) db_.reset();
  }
  if (!db_) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
    // A first read, so that the connection learns the file keeps a log.
    if (!db_ || sqlite3_errcode(db_.get()) != SQLITE_OK ||
        sqlite3_exec(db_.get(), "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
      return db_.reset();
  }
  // Passive: it copies what no reader still needs and never waits for a lock.
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace eng
