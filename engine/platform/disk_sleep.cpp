#include "engine/platform/disk_sleep.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace eng {

pid_t currentThreadId() {
#if defined(__linux__)
  return pid_t(::syscall(SYS_gettid));
#else
  return 0;
#endif
}

bool asleepOnDisk(pid_t tid) {
#if defined(__linux__)
  if (tid <= 0) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", int(tid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return false;
  text[n] = '\0';
  // "tid (name) S ...": the name may hold spaces and parentheses, so the state
  // is the first field after the last ')'. D is the uninterruptible sleep.
  const char* close = std::strrchr(text, ')');
  return close && close[1] == ' ' && close[2] == 'D';
#else
  (void)tid;
  return false;
#endif
}

}  // namespace eng
