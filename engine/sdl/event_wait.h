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

// Whether the X server has sent anything since SDL last read its events, at
// once, without reading them. Elsewhere always true (whether there is
// something is only found out by reading).
bool windowEventsWaiting(SDL_Window* window);

// Asks the window system to tell when the window is wholly covered by others
// (X11's visibility changes, which arrive as SDL_SYSWMEVENTs): a covered window
// can sleep as a minimised one does. False where it cannot tell (other window
// systems, or an X server whose compositor keeps every window "visible").
bool watchCovering(SDL_Window* window);
// What such an event says: 1 the window is now wholly covered, 0 it is not,
// -1 the event is not about that.
int coveringIn(const SDL_Event& e);

}  // namespace eng::sdl
