#pragma once
// The canvas the engine's own tests lay out on. The game's canvas comes from
// content at start-up; a test world without content sets one up here.
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace testcanvas {

inline constexpr eng::Vec2 kSize{720, 1280};

// Gives the world its render system, on a canvas of kSize unless told otherwise.
inline eng::RenderSystem& setUp(eng::World& world, eng::Vec2 size = kSize) {
  return world.addSystem<eng::RenderSystem>(size);
}

// A world that is set up to draw, as the game's is at start-up.
struct World : eng::World {
  explicit World(eng::Vec2 size = kSize) { setUp(*this, size); }
};

}  // namespace testcanvas
