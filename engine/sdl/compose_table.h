#pragma once
// X's input method reads the locale's whole table of compose sequences (half a
// megabyte for en_US.UTF-8, about 10 ms) as SDL opens the display: text input
// that the game never takes. Pointed at an empty table, it opens at once.
namespace eng::sdl {

// Points XCOMPOSEFILE at an empty table for the rest of the process, unless the
// player set one. The environment is written only while the process has a
// single thread, as other threads may be reading it: call this first, before
// any thread starts (with others running it does nothing, and the table is
// read as usual). A program the game starts by forking (a browser for a link,
// through SDL_OpenURL) gets the player's own environment back in the fork; one
// started with posix_spawn, system or popen would not.
void skipComposeTable();

}  // namespace eng::sdl
