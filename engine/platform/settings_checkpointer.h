#pragma once
// Copies the write-ahead log of settings.db back into the file (a checkpoint)
// on a thread and connection of its own, so that a commit of the store never
// waits for one: a checkpoint syncs the disk and can take many milliseconds.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform/sqlite_handle.h"

namespace eng {

class SettingsCheckpointer {
 public:
  explicit SettingsCheckpointer(std::filesystem::path file);
  // Ends the thread after the checkpoint under way, if any.
  ~SettingsCheckpointer();
  SettingsCheckpointer(const SettingsCheckpointer&) = delete;
  SettingsCheckpointer& operator=(const SettingsCheckpointer&) = delete;

  // Asks for a checkpoint soon; never waits. Several asks before it runs make one.
  void ask();
  // A checkpoint now, on the calling thread, after the one under way: for a
  // log that grows faster than checkpoints beside the writes can keep up with.
  void now();
  // The file at the path is another one now (made afresh): the next checkpoint
  // opens it anew.
  void reopen();

 private:
  void run();
  void checkpoint();

  const std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false, reopen_ = false, stopping_ = false;
  std::mutex work_;  // held while a checkpoint runs; guards db_
  SqliteDb db_;
  std::thread thread_;
};

}  // namespace eng
