#pragma once
// A game controller that exists only in software: plugged in through SDL's
// virtual joystick driver, it reaches the game exactly as a real one does (a
// device-added event, then button events), so scripted runs of the window can
// play with a gamepad and nothing else.
#include <SDL.h>

#include <string>

#include "engine/core/input.h"
#include "engine/sdl/sdl_context.h"

namespace eng::sdl {

class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Whether it is plugged in; error() says why not.
  bool ok() const { return joystick_ != nullptr; }
  const std::string& error() const { return error_; }

  // Holds or lets go of a button; SDL reports it on its next event pump.
  void set(PadButton button, bool down);

 private:
  Subsystem subsystem_{SDL_INIT_GAMECONTROLLER};
  int deviceIndex_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  std::string error_;
};

}  // namespace eng::sdl
