#include "engine/sdl/compose_table.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>

#include <cstdlib>
#include <filesystem>
#endif

namespace eng::sdl {

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
namespace {

// True only where the kernel lists this process's threads and there is one.
bool singleThreaded() {
  std::error_code ec;
  int threads = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec))
    ++threads;
  return !ec && threads == 1;
}

// In the child of a fork, which has a single thread: what it runs sees the
// player's environment.
void unsetInChild() { unsetenv("XCOMPOSEFILE"); }

}  // namespace

void skipComposeTable() {
  if (std::getenv("XCOMPOSEFILE") || !singleThreaded()) return;
  if (setenv("XCOMPOSEFILE", "/dev/null", 0) != 0) return;
  if (pthread_atfork(nullptr, nullptr, unsetInChild) != 0) unsetenv("XCOMPOSEFILE");  // forks must not keep it
}
#else
void skipComposeTable() {}
#endif

}  // namespace eng::sdl
