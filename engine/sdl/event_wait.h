#pragma once
// Waiting for the window system without spinning: a window that cannot be seen
// sleeps until its next frames are owed, and must still wake the moment it is
// shown again.
#include <SDL.h>

#include <chrono>

namespace eng::sdl {

// Blocks until the window system has something for SDL to read (the window
// shown again, a key, a close) or the time is up. On X11 it watches the
// server's connection itself: SDL's own wait turns into a poll every
// millisecond while a gamepad is open. Elsewhere it is SDL's wait with no
// gamepad open, else a plain sleep.
void waitForWindowEvents(SDL_Window* window, std::chrono::steady_clock::duration timeout);

}  // namespace eng::sdl
