#include "engine/sdl/event_wait.h"

#include <SDL_syswm.h>

#include <thread>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <poll.h>
#endif

namespace eng::sdl {
namespace {

// The X server's connection under the window, or -1 (another window system).
int xConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace

void waitForWindowEvents(SDL_Window* window, std::chrono::steady_clock::duration timeout) {
  using namespace std::chrono;
  if (timeout <= steady_clock::duration::zero()) return;
  // Rounded up, so that a wait never ends just before the time it waits for.
  const int ms = static_cast<int>(ceil<milliseconds>(timeout).count());
#if defined(SDL_VIDEO_DRIVER_X11)
  // SDL has read every event off the connection (the loop drained its queue),
  // so whatever the server sends next makes it readable.
  if (const int fd = xConnection(window); fd >= 0) {
    pollfd watch{fd, POLLIN, 0};
    poll(&watch, 1, ms);
    return;
  }
#endif
  if (SDL_NumJoysticks() == 0) {
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  std::this_thread::sleep_for(timeout);
}

}  // namespace eng::sdl
