/*
 * Plugs the device in by steps (subsystem, attach, open), stopping at the first failure and
 * keeping its message; the destructor undoes only the steps that were reached.
 */
#include "engine/sdl/virtual_pad.h"

#include "engine/sdl/input_translator.h"

namespace eng::sdl {

VirtualPad::VirtualPad() {
  if (!subsystem_.ok()) {
    error_ = subsystem_.error();
    return;
  }
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;  // SDL maps it as a standard controller
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Skivo virtual gamepad";
  deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex_ < 0) {
    error_ = SDL_GetError();
    return;
  }
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  // deviceIndex_ stays set when opening fails, so the destructor still detaches the device.
  if (!joystick_) error_ = SDL_GetError();
}

VirtualPad::~VirtualPad() {
  // The handle is closed before its device is detached, and subsystem_ outlives both calls because
  // members are destroyed after this body.
  if (joystick_) SDL_JoystickClose(joystick_);
  if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
}

void VirtualPad::set(PadButton button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, sdlButtonFor(button), down ? SDL_PRESSED : SDL_RELEASED);
}

}  // namespace eng::sdl
