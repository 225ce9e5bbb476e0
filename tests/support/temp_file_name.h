#pragma once
// A name for a file of one's own in the system's temporary folder (the file is created, empty).
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test {

inline std::string tempFileName(const std::string& prefix, const std::string& suffix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX" + suffix)).string();
  int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) throw std::runtime_error("cannot create a temporary file from " + pattern);
  close(fd);
  return pattern;
}

}  // namespace test
