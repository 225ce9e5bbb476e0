#pragma once
// Keeps the system's sound driver from printing its own errors to stderr while
// SDL looks for a device (quiet_sound_driver.cpp; the web build's browser
// audio has nothing to quiet, quiet_sound_driver.web.cpp). Call before SDL's
// audio starts; later calls do nothing.

namespace eng::sdl {

void quietSoundDriver();

}  // namespace eng::sdl
