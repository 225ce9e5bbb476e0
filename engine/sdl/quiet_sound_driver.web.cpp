#include "engine/sdl/quiet_sound_driver.h"

namespace eng::sdl {

// The browser's audio has no driver library to load (and a page cannot load one).
void quietSoundDriver() {}

}  // namespace eng::sdl
