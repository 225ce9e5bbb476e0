#pragma once
// The warnings and errors the engine logs while one is alive (from any thread:
// a store's writer logs too), for tests that read what the game said.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace test {

class LogLines {
 public:
  LogLines() {
    eng::log::setSink([this](eng::log::Level level, const std::string& line) {
      if (level < eng::log::Level::Warn) return;
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogLines() { eng::log::setSink(nullptr); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // How many lines hold part.
  int count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace test
