#pragma once
// A small ext4 disk of its own on a loop device, for tests of a disk that
// stalls: frozen for a while (every write to it waits, as on a disk gone
// quiet), then thawed by a process of its own, so that the disk thaws on time
// even should the test end first. Needs root, mkfs.ext4 and loop devices;
// without them a test skips with a message saying so.
#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace test {

class FreezableDisk {
 public:
  FreezableDisk() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skivo-freeze-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      why_ = "cannot make a folder for the disk";
      return;
    }
    base_ = pattern;
    const std::string mkfs = program("mkfs.ext4"), mount = program("mount");
    if (mkfs.empty() || mount.empty()) {
      why_ = "mkfs.ext4 or mount is not installed";
      return;
    }
    const auto image = base_ / "disk.img", dir = base_ / "disk";
    std::filesystem::create_directories(dir);
    std::error_code ec;
    std::ofstream(image).close();
    std::filesystem::resize_file(image, 32u << 20, ec);
    if (ec || run({mkfs, "-q", "-F", image.string()}).code != 0) {
      why_ = "cannot make an ext4 image";
      return;
    }
    if (auto r = run({mount, "-o", "loop", image.string(), dir.string()}); r.code != 0) {
      why_ = "cannot mount a loop device here (" + r.err + ")";
      return;
    }
    dir_ = dir;
    mounted_ = true;
  }
  ~FreezableDisk() {
    if (thawer_ > 0) ::waitpid(thawer_, nullptr, 0);
    if (mounted_) {
      thaw(dir_);
      ::umount2(dir_.c_str(), MNT_DETACH);
    }
    std::error_code ec;
    if (!base_.empty()) std::filesystem::remove_all(base_, ec);
  }
  FreezableDisk(const FreezableDisk&) = delete;
  FreezableDisk& operator=(const FreezableDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return why_; }
  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  // Freezes the disk now and has a process of its own thaw it after length.
  // False when the disk cannot be frozen.
  bool freezeFor(std::chrono::milliseconds length) {
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool frozen = ::ioctl(fd, FIFREEZE, 0) == 0;
    ::close(fd);
    if (!frozen) return false;
    thawer_ = ::fork();
    if (thawer_ == 0) {  // only calls safe in a child of a process with threads
      const struct timespec pause {
        static_cast<time_t>(length.count() / 1000), static_cast<long>(length.count() % 1000) * 1000000
      };
      ::nanosleep(&pause, nullptr);
      thaw(dir_);
      ::_exit(0);
    }
    if (thawer_ < 0) thaw(dir_);
    return thawer_ > 0;
  }
  // True while the disk is still frozen by freezeFor.
  bool frozen() {
    if (thawer_ <= 0) return false;
    if (::waitpid(thawer_, nullptr, WNOHANG) == 0) return true;
    thawer_ = -1;
    return false;
  }

 private:
  ChildResult run(std::vector<std::string> args) const {
    ChildRun child;
    child.args = std::move(args);
    return runChild(child, base_);
  }
  static void thaw(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::ioctl(fd, FITHAW, 0);
    ::close(fd);
  }
  // The program on the PATH or in the system folders, or empty.
  static std::string program(const std::string& name) {
    for (const char* dir : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
      if (::access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return std::filesystem::path(dir) / name;
    return {};
  }

  std::filesystem::path base_, dir_;
  bool mounted_ = false;
  std::string why_;
  pid_t thawer_ = -1;
};

}  // namespace test
