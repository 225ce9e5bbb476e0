#pragma once
// A small tmpfs of its own for disk-fault tests: filled up, or made read-only.
// Mounting needs the right to (root, or a user namespace); without it a test
// skips with a message saying so.
#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "skivo-disk-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      why_ = "cannot make a folder to mount on";
      return;
    }
    dir_ = pattern;
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + ")";
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return why_; }
  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  // Writes a filler file until the disk refuses another byte.
  void fill() {
    std::ofstream out(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
    }
    std::ofstream tail(dir_ / "filler-tail", std::ios::binary);
    while (tail.put('f') && tail.flush()) {
    }
  }
  void freeUp() {
    std::error_code ec;
    std::filesystem::remove(dir_ / "filler", ec);
    std::filesystem::remove(dir_ / "filler-tail", ec);
  }
  bool remount(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, nullptr) == 0;
  }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace test

#define SKIP_UNLESS_MOUNTED(disk) \
  if (!(disk).mounted()) GTEST_SKIP() << (disk).whyNot()
