/*
 * Draws the world once more into an off-screen software frame and writes that as a PNG. The two
 * public functions differ only in the size they pass to drawTo: the input's screen size or the
 * canvas size.
 */
#include "app/screenshot.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/render_system.h"
#include "engine/sdl/software_target.h"

namespace app {

namespace {

bool drawTo(eng::World& world, int width, int height, const std::string& file, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  auto* render = world.findSystem<eng::RenderSystem>();
  if (!render) return fail("nothing is drawn in this run");
  eng::sdl::SoftwareTarget target(width, height);
  if (!target.ok()) return fail("cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " frame");
  render->draw(target);
  // SDL keeps its last error text until it is replaced, so an older one is cleared to keep it out
  // of the message below.
  SDL_ClearError();
  if (!target.savePng(file)) return fail(std::string("cannot write the PNG: ") + SDL_GetError());
  return true;
}

}  // namespace

bool saveShot(eng::World& world, const std::string& file, std::string* error) {
  // The size the game is seen at, so that a shot matches the pixels taps address.
  return drawTo(world, world.input.screenWidth, world.input.screenHeight, file, error);
}

bool saveCanvasPicture(eng::World& world, const std::string& file, std::string* error) {
  auto* render = world.findSystem<eng::RenderSystem>();
  // The 1 x 1 size only stands in: without a render system drawTo fails before it uses it.
  const eng::Vec2 size = render ? render->canvasSize() : eng::Vec2{1, 1};
  // Rounds to the nearest pixel; a bare cast would turn 719.6 into 719.
  return drawTo(world, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), file, error);
}

}  // namespace app
