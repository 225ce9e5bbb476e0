#include "app/screenshot.h"

#include <SDL.h>

#include "engine/render/render_system.h"
#include "engine/sdl/software_target.h"

namespace app {

bool saveShot(eng::World& world, const std::string& file, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  auto* render = world.findSystem<eng::RenderSystem>();
  if (!render) return fail("nothing is drawn in this run");
  // The size the game is seen at, so that a shot matches the pixels taps address.
  eng::sdl::SoftwareTarget target(world.input.screenWidth, world.input.screenHeight);
  if (!target.ok())
    return fail("cannot make a " + std::to_string(world.input.screenWidth) + " x " +
                std::to_string(world.input.screenHeight) + " frame");
  render->draw(target);
  SDL_ClearError();
  if (!target.savePng(file)) return fail(std::string("cannot write the PNG: ") + SDL_GetError());
  return true;
}

}  // namespace app
