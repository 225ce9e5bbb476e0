#include "engine/sdl/quiet_sound_driver.h"

#include <dlfcn.h>

namespace eng::sdl {
namespace {

// Without a sound card alsa-lib prints a screenful of its own errors to stderr
// while SDL looks for a device, burying the one line we log about it. SDL loads
// the library at run time and shares an instance loaded here first, so a quiet
// error handler set on it holds for SDL's calls too. The library stays loaded.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundDriver() {
  static const bool once = [] {
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(ignoreAlsaError);
    return setHandler != nullptr;
  }();
  (void)once;
}

}  // namespace eng::sdl
