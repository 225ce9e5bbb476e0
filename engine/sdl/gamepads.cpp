/*
 * Keeps a list of open controllers in step with SDL's device events. The start-up scan and the
 * added events both go through open(), which ignores a device already in the list. A removed event
 * erases the entry, and its deleter closes the controller.
 */
#include "engine/sdl/gamepads.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng::sdl {

Gamepads::Gamepads() {
  if (!subsystem_.ok()) log::info("gamepad: no controller support (", subsystem_.error(), ")");
}

// Controllers have to be closed while the SDL subsystem is still up.
Gamepads::~Gamepads() { pads_.clear(); }

void Gamepads::openConnected() {
  if (!ok()) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (auto& p : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) == id) return;  // already open
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log::warn("gamepad: cannot open controller ", deviceIndex, ": ", SDL_GetError());
    return;
  }
  log::info("gamepad: ", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "controller", " connected");
  pads_.emplace_back(c);
}

bool Gamepads::handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // Here `which` is a device index, but in a removed event it is an instance id, so open pads
    // are matched by instance id.
    if (ok()) open(e.cdevice.which);
    return true;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(),
                               [&](const auto& p) {
                                 return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.get())) ==
                                        e.cdevice.which;
                               }),
                pads_.end());
    return true;
  }
  return false;
}

int Gamepads::rumble(float strength, Uint32 ms) {
  // Scaled to 16 bits after clamping: 0.5 gives 32767, for both motors.
  Uint16 level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  int n = 0;
  for (auto& p : pads_)
    if (SDL_GameControllerRumble(p.get(), level, level, ms) == 0) ++n;
  return n;
}

}  // namespace eng::sdl
