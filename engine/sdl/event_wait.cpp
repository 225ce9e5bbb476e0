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

bool windowEventsWaiting(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (const int fd = xConnection(window); fd >= 0) {
    pollfd watch{fd, POLLIN, 0};
    return poll(&watch, 1, 0) > 0;
  }
#else
  (void)window;
#endif
  return true;
}

bool watchCovering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(SKIVO_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!display || !XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
  // Added to what SDL asked for; SDL hands on the X events it does not know.
  XSelectInput(display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
#else
  (void)window;
  return false;
#endif
}

int coveringIn(const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(SKIVO_X11)
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return -1;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  if (x.type != VisibilityNotify) return -1;
  return x.xvisibility.state == VisibilityFullyObscured ? 1 : 0;
#else
  (void)e;
  return -1;
#endif
}

}  // namespace eng::sdl
