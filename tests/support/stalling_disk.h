#pragma once
// A disk that stalls rather than refuses (frozen, or a network disk gone
// quiet), for tests of the settings store: an SQLite file layer whose writes,
// syncs and truncations wait while the stall is on. Made the default layer for
// the test's whole run once get() is first called; the system's own layer
// ("unix") still reaches the same files, for another copy of the game.
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace test {

// The system's file layer with writes, syncs and truncations that wait while
// the disk is stalled. Made the default for the test's whole run.
class StallingDisk {
 public:
  static StallingDisk& get() {
    static StallingDisk disk;
    return disk;
  }
  void stall(bool on) {
    {
      std::lock_guard lock(mutex_);
      stalled_ = on;
    }
    resumed_.notify_all();
  }
  int waiting() const { return waiting_; }
  // The next n writes, once the disk answers, fail as a failing disk's do.
  void failWrites(int n) { failing_ = n; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
  };

  StallingDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "skivo-stalling";
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  void waitWhileStalled() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    resumed_.wait(lock, [&] { return !stalled_; });
    --waiting_;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = get().real_->xOpen(get().real_, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &get().methodsFor(file->real->pMethods) : nullptr;
    return rc;
  }

  const sqlite3_io_methods& methodsFor(const sqlite3_io_methods* realMethods) {
    std::lock_guard lock(mutex_);
    realMethods_ = realMethods;
    methods_ = *realMethods;
    methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xRead(real(f), p, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      get().waitWhileStalled();
      if (get().failing_.fetch_sub(1) > 0) return SQLITE_IOERR_WRITE;
      return real(f)->pMethods->xWrite(real(f), p, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
      get().waitWhileStalled();
      return real(f)->pMethods->xTruncate(real(f), size);
    };
    methods_.xSync = [](sqlite3_file* f, int flags) {
      get().waitWhileStalled();
      return real(f)->pMethods->xSync(real(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int drop) { return real(f)->pMethods->xShmUnmap(real(f), drop); };
    methods_.iVersion = 2;  // no memory-mapped reads, so that every write passes through xWrite
    return methods_;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  const sqlite3_io_methods* realMethods_ = nullptr;
  sqlite3_io_methods methods_{};
  std::mutex mutex_;
  std::condition_variable resumed_;
  bool stalled_ = false;
  std::atomic<int> waiting_ = 0;
  std::atomic<int> failing_ = 0;
};

}  // namespace test
