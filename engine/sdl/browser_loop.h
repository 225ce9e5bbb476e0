#pragma once
// The game's frames in a browser tab: one frame per animation frame of the
// page, as the browser paces them (they stop while the tab is hidden), so the
// page never waits on the game. The page around the canvas (web/) is told when
// the first frame is drawn, when a script ends and when the player quits.
#include <functional>

namespace eng::web {

struct BrowserLoop {
  // One frame; false ends the loop (the frame was not run).
  std::function<bool()> frame;
  // Runs once, after the last frame.
  std::function<void()> ended;
};

// Starts calling loop.frame and returns to the browser: with emscripten the
// caller's own stack is kept, so what it owns stays valid, but nothing after
// this call runs. A page that becomes hidden gets one more frame at once,
// which sees pageHidden(), before the browser stops the frames.
[[noreturn]] void run(BrowserLoop loop);

// Whether the tab is hidden now (another tab in front, the phone locked).
bool pageHidden();

// The page's title becomes "skivo exit N": a scripted page is over.
void scriptEnded(int exitCode);

// The player chose to leave the game. A page cannot close its own tab, so the
// tab goes back to the page it came from, or, opened directly, starts the game
// anew at its splash: never a page that no longer answers.
void leaveGame();

}  // namespace eng::web
