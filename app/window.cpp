#include "app/window.h"

#include "app/boot.h"
#include "app/data_dir.h"
#include "app/run.h"
#include "app/script_runner.h"
#include "app/window_state.h"
#include "engine/core/beside.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/settings.h"
#include "engine/sdl/audio_backend.h"
#include "engine/sdl/compose_table.h"
#include "engine/sdl/virtual_pad.h"
#include "engine/sdl/window.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_device.h"
#include "engine/sdl/browser_loop.h"
#include "engine/sdl/canvas_backend.h"
#else
#include "engine/sdl/sdl_device.h"
#endif

namespace app {
namespace {

// The game in its window, from the opened window to the exit code: the frames
// are run by a loop of ours on the desktop and by the browser in a page.
class WindowedGame {
 public:
  // Null, with the reason written to err, when the game cannot start.
  static std::unique_ptr<WindowedGame> open(const Options& options, std::istream* script, std::ostream& out,
                                            std::ostream& err);
  ~WindowedGame() {
    if (dir_) saveWindowPlacement(*dir_, window_->placement());  // however the run ended
  }

  // One frame; false once the game is over (closed, quit, the script done).
  bool frame() { return loop_->step(); }
  // Holds the desktop's frames to 60 Hz (fewer wake-ups while hidden).
  void wait() { loop_->wait(); }
  // The exit code, after the last frame.
  int exitCode();
  // Whether the game ended because the player quit it.
  bool quit() { return session_->world().quitRequested(); }

 private:
  WindowedGame(std::ostream& err) : err_(err) {}
  std::ostream& err_;
  std::optional<std::filesystem::path> dir_;
  std::unique_ptr<eng::sdl::Window> window_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<eng::sdl::VirtualPad> pad_;
  std::unique_ptr<eng::sdl::WindowLoop> loop_;
};

std::unique_ptr<WindowedGame> WindowedGame::open(const Options& options, std::istream* script, std::ostream& out,
                                                 std::ostream& err) {
  // Before the first thread: the display then opens without reading the
  // compose table.
  eng::sdl::skipComposeTable();
  std::unique_ptr<WindowedGame> g(new WindowedGame(err));
  BootConfig boot;
  // SQLite opens the store while X sets the window up.
  boot.store = eng::beside([options] { return openStore(options); });
  std::string why;
  // The window's place is kept beside the progress; a data folder that cannot be
  // made is reported by the boot below, the window just opens at its default place.
  g->dir_ = options.dataDir ? options.dataDir : defaultDataDir(&why);
  if (g->dir_ && !ensureDataDir(*g->dir_, &why)) g->dir_.reset();
  eng::sdl::WindowOptions windowOptions;
  windowOptions.iconFile = eng::Resources::get().findFile("Sprite/UI/appIcon", {".svg", ".png"});
  if (g->dir_) windowOptions.placement = loadWindowPlacement(*g->dir_);
#ifdef __EMSCRIPTEN__
  windowOptions.cpuBackend = &eng::web::CanvasBackend::open;
#endif
  g->window_ = eng::sdl::Window::open(windowOptions, &why);
  if (!g->window_) {
    err << "skivo: cannot open the window: " << why << " (--headless runs without one)\n";
    boot.store.wait();
    eng::Settings::close();  // there is no game to keep it for
    return nullptr;
  }

  boot.render = g->window_->backend();
  boot.audio = std::make_shared<eng::sdl::SdlAudioBackend>();
  // A scripted run keeps opened pages in the record instead of opening them.
#ifdef __EMSCRIPTEN__
  boot.device = std::make_unique<eng::web::WebDevice>(/*openPages=*/!script);
#else
  boot.device = std::make_unique<eng::sdl::SdlDevice>(g->window_->gamepads(), /*openPages=*/!script);
#endif
  eng::sdl::Window* w = g->window_.get();
  boot.beforeScene = [w](eng::World& world) {
    eng::Vec2 size = w->outputSize();
    world.input.screenWidth = static_cast<int>(size.x);
    world.input.screenHeight = static_cast<int>(size.y);
  };
  g->session_ = Session::boot(options, std::move(boot), &why);
  if (!g->session_) {
    err << "skivo: " << why << '\n';
    return nullptr;
  }
  eng::World& world = g->session_->world();

  eng::sdl::LoopOptions loop;
#ifdef __EMSCRIPTEN__
  // The browser says when the tab is hidden: the game takes it as a minimised window.
  loop.beforeFrame = [](eng::World& w) {
    w.input.windowMinimised = eng::web::pageHidden();
    return true;
  };
#endif
  if (script) {
    g->runner_ = std::make_unique<ScriptRunner>(*script, world, out);
    // The script's gamepad is plugged into SDL before the first frame (the game
    // opens it when SDL reports it), so its presses take the real way in.
    g->pad_ = std::make_unique<eng::sdl::VirtualPad>();
    if (!g->pad_->ok()) eng::log::warn("runner: no virtual gamepad: ", g->pad_->error());
    g->runner_->setPadSink([pad = g->pad_.get()](eng::PadButton button, bool down) { pad->set(button, down); });
    loop.fixedStep = true;
    loop.beforeFrame = [runner = g->runner_.get(), before = loop.beforeFrame](eng::World& frameWorld) {
      if (before) before(frameWorld);
      return runner->beforeFrame() == ScriptRunner::Status::NeedFrame;
    };
  }
  g->loop_ = std::make_unique<eng::sdl::WindowLoop>(world, *g->window_, std::move(loop));
  return g;
}

int WindowedGame::exitCode() {
  eng::log::info("window: closing");
  if (!runner_) return kExitOk;
  switch (runner_->status()) {
    case ScriptRunner::Status::Failed:
      err_ << runner_->error() << '\n';
      return kExitFailure;
    case ScriptRunner::Status::Finished:
      return kExitOk;
    case ScriptRunner::Status::NeedFrame:
      break;
  }
  eng::log::info("runner: the ", session_->world().quitRequested() ? "game quit" : "window closed",
                 " before the script ended; the rest of the script is skipped");
  return kExitOk;
}

}  // namespace

int runWindowed(const Options& options, std::istream* script, std::ostream& out, std::ostream& err) {
  std::unique_ptr<WindowedGame> game = WindowedGame::open(options, script, out, err);
  if (!game) {
#ifdef __EMSCRIPTEN__
    eng::web::scriptEnded(kExitFailure);  // the page says it is over, scripted or not
#endif
    return kExitFailure;
  }
#ifdef __EMSCRIPTEN__
  const bool scripted = script != nullptr;
  eng::web::run({[g = game.get()] { return g->frame(); },
                 [g = game.release(), scripted] {
                   const int code = g->exitCode();
                   const bool quit = g->quit();
                   delete g;  // the window's place and the store are closed before the page moves on
                   if (scripted)
                     eng::web::scriptEnded(code);
                   else if (quit)
                     eng::web::leaveGame();
                 }});
#else
  while (game->frame()) game->wait();
  return game->exitCode();
#endif
}

}  // namespace app
