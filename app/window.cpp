#include "app/window.h"

#include "app/boot.h"
#include "app/data_dir.h"
#include "app/run.h"
#include "app/script_runner.h"
#include "app/window_state.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/sdl/audio_backend.h"
#include "engine/sdl/sdl_device.h"
#include "engine/sdl/virtual_pad.h"
#include "engine/sdl/window.h"

namespace app {

int runWindowed(const Options& options, std::istream* script, std::ostream& out, std::ostream& err) {
  std::string why;
  // The window's place is kept beside the progress; a data folder that cannot be
  // made is reported by the boot below, the window just opens at its default place.
  std::optional<std::filesystem::path> dir = options.dataDir ? options.dataDir : defaultDataDir(&why);
  if (dir && !ensureDataDir(*dir, &why)) dir.reset();
  eng::sdl::WindowOptions windowOptions;
  windowOptions.iconFile = eng::Resources::get().findFile("Sprite/UI/appIcon", {".svg", ".png"});
  if (dir) windowOptions.placement = loadWindowPlacement(*dir);
  auto window = eng::sdl::Window::open(windowOptions, &why);
  if (!window) {
    err << "skivo: cannot open the window: " << why << " (--headless runs without one)\n";
    return kExitFailure;
  }

  BootConfig boot;
  boot.render = window->backend();
  boot.audio = std::make_shared<eng::sdl::SdlAudioBackend>();
  // A scripted run keeps opened pages in the record instead of starting a browser.
  boot.device = std::make_unique<eng::sdl::SdlDevice>(window->gamepads(), /*openPages=*/!script);
  eng::sdl::Window* w = window.get();
  boot.beforeScene = [w](eng::World& world) {
    eng::Vec2 size = w->outputSize();
    world.input.screenWidth = static_cast<int>(size.x);
    world.input.screenHeight = static_cast<int>(size.y);
  };
  auto session = Session::boot(options, std::move(boot), &why);
  if (!session) {
    err << "skivo: " << why << '\n';
    return kExitFailure;
  }
  eng::World& world = session->world();

  // Kept when the window closes, however the run ended.
  struct KeepPlace {
    const std::optional<std::filesystem::path>& dir;
    eng::sdl::Window& window;
    ~KeepPlace() {
      if (dir) saveWindowPlacement(*dir, window.placement());
    }
  } keepPlace{dir, *window};

  if (!script) {
    eng::sdl::runWindow(world, *window);
    return kExitOk;
  }

  ScriptRunner runner(*script, world, out, session->headlessDevice());
  // The script's gamepad is plugged into SDL before the first frame (the game
  // opens it when SDL reports it), so its presses take the real way in.
  eng::sdl::VirtualPad pad;
  if (!pad.ok()) eng::log::warn("runner: no virtual gamepad: ", pad.error());
  runner.setPadSink([&pad](eng::PadButton button, bool down) { pad.set(button, down); });
  eng::sdl::LoopOptions loop;
  loop.fixedStep = true;
  loop.beforeFrame = [&runner](eng::World&) { return runner.beforeFrame() == ScriptRunner::Status::NeedFrame; };
  eng::sdl::runWindow(world, *window, loop);

  switch (runner.status()) {
    case ScriptRunner::Status::Failed:
      err << runner.error() << '\n';
      return kExitFailure;
    case ScriptRunner::Status::Finished:
      return kExitOk;
    case ScriptRunner::Status::NeedFrame:
      break;
  }
  eng::log::info("runner: the ", world.quitRequested() ? "game quit" : "window closed",
                 " before the script ended; the rest of the script is skipped");
  return kExitOk;
}

}  // namespace app
