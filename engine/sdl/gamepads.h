#pragma once
// The game controllers that are plugged in: opened when SDL reports them (and
// at start-up), closed when they go; a vibration rumbles every one of them.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/sdl/sdl_context.h"

namespace eng::sdl {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  bool ok() const { return subsystem_.ok(); }
  // Opens controllers already connected (SDL also reports them as added events).
  void openConnected();
  // Follows SDL_CONTROLLERDEVICEADDED / REMOVED; true when the event was one of them.
  bool handle(const SDL_Event& event);
  size_t count() const { return pads_.size(); }

  // Rumbles every controller that can; the number that took it.
  int rumble(float strength, Uint32 milliseconds);

 private:
  struct Closer {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  void open(int deviceIndex);

  Subsystem subsystem_{SDL_INIT_GAMECONTROLLER};
  std::vector<std::unique_ptr<SDL_GameController, Closer>> pads_;
};

}  // namespace eng::sdl
