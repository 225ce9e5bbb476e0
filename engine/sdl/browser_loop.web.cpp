#include "engine/sdl/browser_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/core/log.h"

// The JavaScript below is no C++ for the formatter.
// clang-format off
EM_JS(int, skivo_page_hidden, (), { return document.hidden ? 1 : 0; });

// The page's loading screen gives way to the canvas (web/skivo_page.js).
EM_JS(void, skivo_first_frame, (), {
  if (Module.skivoFirstFrame) Module.skivoFirstFrame();
});

// A benchmark on the page collects how long each frame took, in ms.
EM_JS(void, skivo_frame_took, (double ms), {
  if (Module.skivoFrameTimes) Module.skivoFrameTimes.push(ms);
});

EM_JS(void, skivo_script_ended, (int code), {
  if (typeof document === "undefined") return;  // node runs no page
  if (Module.skivoScriptEnded) Module.skivoScriptEnded(code);
  document.title = "skivo exit " + code;
});

EM_JS(void, skivo_leave_game, (), {
  if (Module.skivoLeaveGame) return Module.skivoLeaveGame();
  location.reload();
});
// clang-format on

namespace eng::web {
namespace {

struct Running {
  BrowserLoop loop;
  bool drawn = false;
  bool over = false;
};
Running* gRunning = nullptr;  // one game per page

void end(Running& r) {
  if (r.over) return;
  r.over = true;
  emscripten_cancel_main_loop();
  if (r.loop.ended) r.loop.ended();
}

void frame(void* arg) {
  Running& r = *static_cast<Running*>(arg);
  if (r.over) return;
  const double start = emscripten_get_now();
  if (!r.loop.frame()) return end(r);
  skivo_frame_took(emscripten_get_now() - start);
  if (!r.drawn) {
    r.drawn = true;
    skivo_first_frame();
  }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
  // The browser runs no animation frame while hidden: this one lets the game
  // pause the run and go quiet now rather than when the tab comes back.
  if (e->hidden) frame(arg);
  return EM_FALSE;
}

}  // namespace

void run(BrowserLoop loop) {
  if (gRunning) log::error("web: a second game loop in one page");
  gRunning = new Running{std::move(loop)};  // lives as long as the page
  emscripten_set_visibilitychange_callback(gRunning, EM_FALSE, &visibilityChanged);
  // 0 frames per second: the browser's own animation frames.
  emscripten_set_main_loop_arg(&frame, gRunning, 0, EM_TRUE);
  __builtin_unreachable();
}

bool pageHidden() { return skivo_page_hidden() != 0; }

void scriptEnded(int exitCode) { skivo_script_ended(exitCode); }

void leaveGame() { skivo_leave_game(); }

}  // namespace eng::web
