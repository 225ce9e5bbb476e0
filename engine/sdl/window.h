#pragma once
// The desktop window and its frame loop. A portrait window (450 x 800 by
// default, resizable, HiDPI-aware) draws the game's letterboxed canvas in
// real pixels, with a GPU SDL_Renderer where there is one and our
// CPU rasteriser on the window surface where there is not. F11 toggles desktop
// full screen. Mouse, first touch, keys and gamepads feed world.input.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/render/backend.h"
#include "engine/render/still_frame_skip.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/gamepads.h"
#include "engine/sdl/input_translator.h"
#include "engine/sdl/sdl_context.h"

namespace eng::sdl {

// Where a window is: its windowed size and place (kept while it is full screen,
// so that leaving full screen comes back to them), its display and full screen.
struct WindowPlacement {
  int x = 0, y = 0;               // top-left corner, desktop coordinates
  int width = 450, height = 800;  // window coordinates
  int display = 0;                // SDL's display index
  bool fullscreen = false;        // desktop full screen
};

// The place itself where either coordinate is SDL's mark for "centred on
// display N" (or "undefined", which SDL centres too): that coordinate centred
// in the display's usable area, the display set to N; a real coordinate is kept.
WindowPlacement withCentredMarksPlaced(WindowPlacement p);

struct WindowOptions {
  std::string title = "Skivo";
  int width = 450, height = 800;  // window coordinates (points on a HiDPI screen)
  bool fullscreen = false;        // desktop full screen
  bool vsync = true;
  bool software = false;  // draw on the CPU even when a GPU renderer exists
  bool hidden = false;    // for tests
  std::string iconFile;   // an SVG or PNG for the window's icon; none when empty
  // Where there is no GPU renderer: what draws instead of our rasteriser on the
  // window's own surface (a browser's canvas); null keeps that surface.
  std::function<std::shared_ptr<RenderBackend>()> cpuBackend;
  // Where it was last time: restored when that place is still on a display
  // (else the window opens centred on the display it was on, or the first).
  std::optional<WindowPlacement> placement;
};

class Window {
 public:
  // Opens the window; null with *error set when there is no display.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // What the game draws with (give it to the RenderSystem): a frame like the one
  // on screen is neither drawn nor presented again.
  std::shared_ptr<StillFrameSkip> backend() const { return skip_; }
  // Whether the window can be seen at all (not hidden, not minimised, not wholly
  // covered by other windows where the window system says so): one that cannot
  // draws nothing, and the game takes it as minimised (input.windowMinimised).
  bool showing() const;
  // The controllers; the SdlDevice rumbles them.
  std::shared_ptr<Gamepads> gamepads() const { return gamepads_; }
  SDL_Window* sdlWindow() const { return window_; }
  // The name of the renderer in use ("opengl", ..., or "cpu" for our rasteriser).
  const std::string& rendererName() const { return rendererName_; }
  // Whether presenting waits for the display at about 60 Hz.
  bool vsyncPaced() const { return vsyncPaced_; }

  Vec2 windowSize() const;  // window coordinates
  Vec2 outputSize() const;  // real pixels

  bool fullscreen() const;
  void setFullscreen(bool on);
  // Where the window is now, to be restored at the next launch.
  WindowPlacement placement() const;

  // Reads the events that arrived since the last call into input (and
  // input.screenWidth/Height). False once the window has been asked to close.
  bool pumpEvents(Input& input);
  bool closeRequested() const { return closeRequested_; }
  // Takes in a size the window was given since pumpEvents (the game waited
  // between them), so that the frame about to be drawn is drawn at it. The
  // events stay queued for the next pumpEvents.
  void catchUpSize(Input& input);
  // Likewise takes in other windows having come over or off the whole window
  // since pumpEvents: true when they did (showing() may have changed).
  bool catchUpCover(Input& input);
  // Gives the window its icon once it has been drawn (on a thread of its own,
  // from the launch on); the loop calls it after every frame it presents, so
  // the icon holds up no frame.
  void showIcon();

  static constexpr int kMinWidth = 180, kMinHeight = 320;

 private:
  std::string chooseBackend(const WindowOptions& options);
  Window() = default;
  void updateSizes(Input& input);
  void rememberWindowed();                           // the windowed size and place, while not full screen or minimised
  void takeCover(const SDL_Event& e, Input& input);  // a visibility change, if e is one

  std::unique_ptr<Subsystem> video_;
  std::shared_ptr<Gamepads> gamepads_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<RenderBackend> backend_;  // draws and presents
  std::shared_ptr<StillFrameSkip> skip_;    // in front of it
  std::string rendererName_;
  bool vsyncPaced_ = false;
  bool closeRequested_ = false;
  bool covered_ = false;       // wholly under other windows, as X last said
  bool coverWatched_ = false;  // X tells the window's visibility
  WindowPlacement windowed_;
  InputTranslator translator_;
  std::future<SurfacePtr> icon_;  // being drawn, until showIcon() has set it
};

struct LoopOptions {
  // Frames of exactly 1/60 s instead of the real elapsed time (scripted runs).
  bool fixedStep = false;
  // Hold frames to 60 Hz; off lets a scripted run go as fast as it can.
  bool paced = true;
  // Stop after this many frames (0: no limit).
  uint64_t maxFrames = 0;
  // Runs after input is read and before each frame; false ends the loop (a
  // script runner sets the frame's input here and says when it is done).
  std::function<bool(World&)> beforeFrame;
  // Runs after each frame.
  std::function<void(World&)> afterFrame;
};

// The window's frames one at a time, for a caller that owns the loop (the
// browser, which calls back once per animation frame and must never be held).
// Sets the world's RenderSystem to draw into the window, while it is showing.
// Each frame presented is logged at the debug level ("window: presented frame
// N at W x H px", N the world's frame, W x H the pixels it was drawn at).
class WindowLoop {
 public:
  WindowLoop(World& world, Window& window, LoopOptions loop = {});
  // Reads the events and runs one frame; false, without a frame, once the
  // window has closed, the game has quit, a hook said stop or maxFrames ran.
  // A paced loop whose window cannot be seen runs no frame before real time
  // owes it (true, without a frame, when woken early).
  bool step();
  // Sleeps to hold 60 Hz after a step (unless the options ask for no pacing).
  // While the window cannot be seen, it sleeps until a few frames are owed, and
  // those run back to back (each of 1/60 s, as at 60 Hz); an event (the window
  // shown again) wakes it at once.
  void wait();

 private:
  World& world_;
  Window& window_;
  LoopOptions loop_;
  FramePacer pacer_;
  uint64_t frames_ = 0;
  bool over_ = false;
  bool pumpNext_ = true;  // false between frames a hidden window owes from one wake-up
};

// Runs frames until the window closes, the game quits (world.quit()), a hook
// says stop or maxFrames is reached, as a WindowLoop. Returns the process exit
// code (0).
int runWindow(World& world, Window& window, const LoopOptions& loop = {});

}  // namespace eng::sdl
