#include "engine/sdl/window.h"

#include <SDL_image.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/core/beside.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/sdl/event_wait.h"
#include "engine/sdl/render_backend.h"
#include "engine/sdl/surface_backend.h"

namespace eng::sdl {
namespace {

// Our rasteriser drawing into the window's own surface (no GPU renderer).
class WindowSurfaceBackend : public SurfaceBackend {
 public:
  explicit WindowSurfaceBackend(SDL_Window *window) : SurfaceBackend(nullptr), window_(window) { refresh(); }

  // Picks up the window's surface, a new one after every resize.
  bool refresh() {
    target_ = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!target_) {
      setSurface(nullptr);
      return false;
    }
    if (supportsFormat(target_->format->format)) {
      staging_.reset();
      setSurface(target_);
    } else {
      // Another pixel layout: draw into ARGB and let SDL convert when showing
      // it.
      if (!staging_ || staging_->w != target_->w || staging_->h != target_->h) {
        staging_ = makeArgbSurface(target_->w, target_->h);
        if (staging_) SDL_SetSurfaceBlendMode(staging_.get(), SDL_BLENDMODE_NONE);
      }
      setSurface(staging_.get());
    }
    return surface() != nullptr;
  }

  void releaseWindow() override { detach(); }
  void refreshOutput() override { refresh(); }

  // The window is about to go: draw nothing from now on.
  void detach() {
    setSurface(nullptr);
    target_ = nullptr;
    staging_.reset();
    window_ = nullptr;
  }

  void endFrame() override {
    SurfaceBackend::endFrame();
    if (!target_) return;
    if (staging_) SDL_BlitSurface(staging_.get(), nullptr, target_, nullptr);
    SDL_UpdateWindowSurface(window_);
  }

 private:
  SDL_Window *window_;
  SDL_Surface *target_ = nullptr;
  SurfacePtr staging_;
};

// A GL renderer that Mesa runs on the CPU (llvmpipe, softpipe, swrast): a
// machine without a GPU, such as a virtual one or Xvfb. Our rasteriser does
// that job faster and without an LLVM code generator in the process (about 90
// MB).
bool isCpuGl(const SDL_RendererInfo &info) {
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return false;  // opengl, opengles2
  using GetString = const unsigned char *(*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char *text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!text) return false;
  std::string_view renderer(reinterpret_cast<const char *>(text));
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (renderer.find(cpu) != std::string_view::npos) return true;
  return false;
}

// Whether the machine shows this process a GPU at all (on Linux: a DRM device
// or NVIDIA's). Without one any GL renderer is drawn by the CPU, and loading
// one just to find that out would leave its code generator's memory in the
// process.
bool gpuDevicePresent() {
#ifdef __linux__
  std::error_code ec;
  for (const auto &e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidiactl", ec);
#else
  return true;
#endif
}

// The display on which a window at this place would show its top edge (where
// its title bar is, to drag it by), preferring the one it was on; -1 if none.
int displayShowing(const WindowPlacement &p) {
  const SDL_Rect top{p.x, p.y, p.width, std::min(p.height, 48)};
  int found = -1;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 || !SDL_HasIntersection(&top, &bounds)) continue;
    if (i == p.display) return i;
    if (found < 0) found = i;
  }
  return found;
}

// Where and how a window opens.
struct Spot {
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = 0, height = 0;
  bool fullscreen = false;
  bool saved = false;  // at the place it was left at (x, y: its client area's
                       // top-left corner)
};

Spot defaultSpot(const WindowOptions &options) {
  Spot s;
  s.width = options.width;
  s.height = options.height;
  s.fullscreen = options.fullscreen;
  return s;
}

// The window as it was left: its place while that is still on a display (else
// centred on its display, or the first), its size no larger than that display
// shows (SDL refuses a window larger than it can make).
Spot savedSpot(const WindowPlacement &p) {
  Spot s;
  s.fullscreen = p.fullscreen;
  const int showing = displayShowing(p);
  const int display = showing >= 0 ? showing : p.display < SDL_GetNumVideoDisplays() ? p.display : 0;
  SDL_Rect usable{0, 0, p.width, p.height};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, p.width, p.height};
  s.width = std::clamp(p.width, Window::kMinWidth, std::max(Window::kMinWidth, usable.w));
  s.height = std::clamp(p.height, Window::kMinHeight, std::max(Window::kMinHeight, usable.h));
  if (showing >= 0) {
    s.x = p.x;
    s.y = p.y;
    s.saved = true;
  } else {
    s.x = s.y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  return s;
}

SDL_Window *create(const std::string &title, const Spot &s, Uint32 flags) {
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return SDL_CreateWindow(title.c_str(), s.x, s.y, std::max(1, s.width), std::max(1, s.height), flags);
}

// A window manager puts a new window's frame where the window was asked to
// open, so the client area, whose place was kept, lands a title bar lower and
// a border to the right, and a little further on every launch. Once the frame
// is known, SDL places the client area itself: moved there, the window opens
// where it was left.
void putClientAreaAt(SDL_Window *window, int x, int y) {
  SDL_PumpEvents();  // the frame's size arrives with the window manager's first
                     // events
  int atX = x, atY = y;
  SDL_GetWindowPosition(window, &atX, &atY);
  if (atX != x || atY != y) SDL_SetWindowPosition(window, x, y);
}

// SDL turns SIGTERM and SIGINT into a request to close; the terminal closing
// under the game (SIGHUP) takes the same way, so that what the window keeps at
// its close is kept. Left alone where it is ignored (nohup).
void hangUpIsTermination() {
  struct sigaction now {};
  if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
  struct sigaction hangUp {};
  hangUp.sa_handler = [](int) { raise(SIGTERM); };
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
}

// The icon's picture, or null (with a log line) when the file gives none. Runs
// on a thread of its own: it touches neither the window nor SDL's video state.
SurfacePtr loadIcon(const std::string &file) {
  SDL_RWops *rw = SDL_RWFromFile(file.c_str(), "rb");
  SurfacePtr icon(rw ? IMG_LoadSizedSVG_RW(rw, 256, 256) : nullptr);
  if (!icon && rw) {
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    icon.reset(IMG_Load_RW(rw, 0));
  }
  if (rw) SDL_RWclose(rw);
  if (!icon) log::warn("window: no icon from ", file, ": ", SDL_GetError());
  return icon;
}

bool displayNear60Hz(SDL_Window *window) {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  return mode.refresh_rate >= 58 && mode.refresh_rate <= 62;
}

}  // namespace

// The one place the back end is picked: the GPU renderer where there is a GPU
// (or SDL_RENDER_DRIVER names one), else our rasteriser into the window's
// surface. Returns why there is none, or "".
std::string Window::chooseBackend(const WindowOptions &options) {
  // A renderer asked for by name (SDL_RENDER_DRIVER) is tried and kept whatever
  // runs it.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!options.software && (chosen || gpuDevicePresent())) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) &&
        (chosen || !isCpuGl(info))) {
      rendererName_ = info.name;
      vsyncPaced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && displayNear60Hz(window_);
      backend_ = std::make_shared<SdlRenderBackend>(renderer_, true);
    } else if (renderer_) {
      // SDL's own software renderer, or GL drawn by the CPU: ours is faster at
      // the same job.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!backend_ && options.cpuBackend) {
    backend_ = options.cpuBackend();
    if (backend_) rendererName_ = "cpu";
  }
  if (!backend_) {
    // Show the surface straight (XShm and the like) rather than through the GL
    // texture SDL would otherwise make for it: where our rasteriser draws the
    // window, GL is missing or run by the CPU itself.
    // SDL_FRAMEBUFFER_ACCELERATION set in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto surface = std::make_shared<WindowSurfaceBackend>(window_);
    if (!surface->refresh()) return std::string("cannot draw into the window: ") + SDL_GetError();
    rendererName_ = "cpu";
    backend_ = std::move(surface);
  }
  return "";
}

std::unique_ptr<Window> Window::open(const WindowOptions &options, std::string *error) {
  auto fail = [&](const std::string &why) {
    if (error) *error = why;
    return std::unique_ptr<Window>();
  };
  std::unique_ptr<Window> w(new Window());
  // Drawn beside the launch, so that neither the first frame nor the one after
  // it waits for the icon.
  if (!options.iconFile.empty()) w->icon_ = beside([file = options.iconFile] { return loadIcon(file); });
  w->video_ = std::make_unique<Subsystem>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!w->video_->ok()) return fail("no display: " + w->video_->error());
  w->gamepads_ = std::make_shared<Gamepads>();

  hangUpIsTermination();
  Spot spot = defaultSpot(options);
  if (options.placement) spot = savedSpot(*options.placement);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  w->window_ = create(options.title, spot, flags);
  if (!w->window_ && options.placement) {
    // Whatever SDL refuses in a saved place must not stop every launch.
    log::warn("window: cannot open as it was left (", SDL_GetError(), "); opening the default window");
    spot = defaultSpot(options);
    w->window_ = create(options.title, spot, flags);
  }
  if (!w->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(w->window_, kMinWidth, kMinHeight);
  w->coverWatched_ = watchCovering(w->window_);
  if (spot.saved && !spot.fullscreen && !options.hidden) putClientAreaAt(w->window_, spot.x, spot.y);
  // Full screen from the start: the windowed place to come back to is the one
  // asked for.
  w->windowed_ = {spot.x, spot.y, spot.width, spot.height, 0, false};
  if (spot.saved) w->windowed_.display = options.placement->display;
  w->rememberWindowed();

  if (std::string why = w->chooseBackend(options); !why.empty()) return fail(why);
  w->skip_ = std::make_shared<StillFrameSkip>(w->backend_);
  log::info("window: ", spot.width, " x ", spot.height, spot.fullscreen ? " (full screen)" : "", ", drawing with ",
            w->rendererName_, " at ", w->outputSize().x, " x ", w->outputSize().y, " px");
  w->gamepads_->openConnected();
  Input scratch;
  w->updateSizes(scratch);
  return w;
}

void Window::showIcon() {
  if (!readyOrDeferred(icon_)) return;
  if (SurfacePtr icon = icon_.get()) SDL_SetWindowIcon(window_, icon.get());
}

Window::~Window() {
  // The world may still hold the back end: cut it loose before its renderer
  // goes.
  if (backend_) backend_->releaseWindow();
  backend_.reset();
  skip_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::outputSize() const { return backend_ ? backend_->outputSize() : Vec2{0, 0}; }

bool Window::showing() const {
  return !covered_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::warn("window: cannot ", on ? "enter" : "leave", " full screen: ", SDL_GetError());
}

void Window::rememberWindowed() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  windowed_.display = std::max(0, SDL_GetWindowDisplayIndex(window_));
}

WindowPlacement withCentredMarksPlaced(WindowPlacement p) {
  const auto marked = [](int at) { return SDL_WINDOWPOS_ISCENTERED(at) || SDL_WINDOWPOS_ISUNDEFINED(at); };
  // The usable area of the display a mark names.
  const auto usableOf = [&p](int mark) {
    p.display = mark & 0xFFFF;
    SDL_Rect usable{0, 0, p.width, p.height};
    if (SDL_GetDisplayUsableBounds(p.display, &usable) != 0) usable = {0, 0, p.width, p.height};
    return usable;
  };
  if (marked(p.x)) {
    const SDL_Rect usable = usableOf(p.x);
    p.x = usable.x + std::max(0, (usable.w - p.width) / 2);
  }
  if (marked(p.y)) {
    const SDL_Rect usable = usableOf(p.y);
    p.y = usable.y + std::max(0, (usable.h - p.height) / 2);
  }
  return p;
}

WindowPlacement Window::placement() const {
  // Full screen since it opened from a place on no display, its windowed
  // place is still SDL's mark for "centred on display N": the centred place
  // itself is kept, which the next launch can open at.
  WindowPlacement p = withCentredMarksPlaced(windowed_);
  p.fullscreen = fullscreen();
  return p;
}

void Window::updateSizes(Input &input) {
  if (backend_) backend_->refreshOutput();
  Vec2 out = outputSize();
  translator_.setSizes(windowSize(), out);
  input.screenWidth = static_cast<int>(out.x);
  input.screenHeight = static_cast<int>(out.y);
}

void Window::catchUpSize(Input &input) {
  SDL_PumpEvents();  // SDL takes the window's new size in as it queues the event
  updateSizes(input);
}

bool Window::catchUpCover(Input &input) {
  // A hidden window's frames run back to back: the server is asked once, not
  // read again, when nothing came.
  if (!coverWatched_ || !windowEventsWaiting(window_)) return false;
  SDL_PumpEvents();
  const bool was = showing();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT) == 1) takeCover(e, input);
  return showing() != was;
}

void Window::takeCover(const SDL_Event &e, Input &input) {
  // Off the screen, the window hears nothing of what lies over it until it is
  // back, when the server tells afresh.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) covered_ = false;
  const int covered = coveringIn(e);
  if (covered < 0) return;
  covered_ = covered == 1;
  log::debug("window: ", covered_ ? "wholly covered" : "not wholly covered", " by other windows");
  // Wholly covered is as good as minimised: nothing drawn, the run paused, the
  // sound quiet, until the window can be seen again.
  input.windowMinimised = !showing();
  if (input.windowMinimised) {
    input.pointerHovers = false;
  } else if (skip_) {
    skip_->redrawNext();  // uncovered: what it shows is out of date
  }
}

bool Window::pumpEvents(Input &input) {
  updateSizes(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSizes(input);
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (skip_) skip_->redrawNext();  // what the window showed is gone or out of date
            break;
          default:
            break;
        }
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          rememberWindowed();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen());
        break;
      case SDL_SYSWMEVENT:
        takeCover(e, input);
        break;
      case SDL_RENDER_DEVICE_RESET:
      case SDL_RENDER_TARGETS_RESET:
        // The renderer lost its textures: make them again as they are drawn.
        if (backend_) backend_->dropTextures();
        break;
      default:
        break;
    }
    gamepads_->handle(e);
    translator_.handle(e, input);
  }
  input.gamepadConnected = gamepads_->count() > 0;
  return !closeRequested_;
}

WindowLoop::WindowLoop(World &world, Window &window, LoopOptions loop)
    : world_(world), window_(window), loop_(std::move(loop)) {
  world_.system<RenderSystem>().setBackend(window_.backend());
}

bool WindowLoop::step() {
  // Frames that a hidden window runs back to back read the events once, at the
  // first of them: nothing new can have come in between.
  if (pumpNext_)
    over_ = over_ || world_.quitRequested() || !window_.pumpEvents(world_.input);
  else
    over_ = over_ || world_.quitRequested() || window_.closeRequested();
  if (over_) return false;
  const auto now = FramePacer::Clock::now();
  // Out of sight, a frame runs only once real time owes it: whatever woke the
  // loop early (an event of no consequence, one still queued) has been read,
  // and the game waits for its time.
  if (loop_.paced && pacer_.hidden() && !window_.showing() && !pacer_.owed(now)) return true;
  // Shown again, the window is drawn at once; with real time, once the frames
  // owed from while it was hidden have run, so that no game time is lost.
  bool hidden = !window_.showing() || (!loop_.fixedStep && pacer_.hidden() && pacer_.owed(now));
  pacer_.setHidden(hidden);
  double dt = pacer_.step(now);
  if (loop_.fixedStep) dt = World::kHeadlessStep;
  if (loop_.beforeFrame) {
    if (!loop_.beforeFrame(world_)) {
      over_ = true;
      return false;
    }
    // The hook may have waited (a script read from a pipe): the window shown
    // again from under another, or a resize, meanwhile shows in this frame. A
    // hidden window draws nothing to show it in.
    if (hidden && window_.catchUpCover(world_.input) && window_.showing()) {
      hidden = false;
      pacer_.setHidden(false);
    }
    if (!hidden) window_.catchUpSize(world_.input);
  }
  world_.system<RenderSystem>().drawEachFrame = !hidden;
  const StillFrameSkip &screen = *window_.backend();
  const uint64_t presented = screen.presentedFrames();
  world_.frame(dt);
  const bool shown = screen.presentedFrames() != presented;
  if (shown) {
    const Vec2 out = window_.outputSize();
    log::debug("window: presented frame ", world_.clock.frame, " at ", out.x, " x ", out.y, " px");
    window_.showIcon();
  }
  // A frame not presented did not wait for the display: sleep to the mark
  // instead.
  pacer_.setTrustVsync(shown && window_.vsyncPaced());
  if (loop_.afterFrame) loop_.afterFrame(world_);
  if (loop_.maxFrames && ++frames_ >= loop_.maxFrames) over_ = true;
  return true;
}

void WindowLoop::wait() {
  pumpNext_ = true;
  if (!loop_.paced) return;
  const auto now = FramePacer::Clock::now();
  if (!pacer_.hidden()) {
    pacer_.wait();
    return;
  }
  // Hidden: asleep until a wake-up's worth of frames is owed, unless the
  // window system has something first (the window shown again).
  const auto sleep = pacer_.waitTime(now);
  if (sleep <= FramePacer::Clock::duration::zero())
    pumpNext_ = false;                                     // still owed from the last wake-up
  else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))  // read off the server already (catchUpCover)
    waitForWindowEvents(window_.sdlWindow(), sleep);
}

int runWindow(World &world, Window &window, const LoopOptions &loop) {
  WindowLoop frames(world, window, loop);
  while (frames.step()) frames.wait();
  log::info("window: closing");
  return 0;
}

}  // namespace eng::sdl
