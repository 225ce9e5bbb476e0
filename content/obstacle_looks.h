#pragma once
// The stones and road blocks as both modes place them: their art, the size they
// are drawn at and the shape the car crashes into.
#include "engine/core/engine.h"

namespace content {

// A road block's art, drawn size and the box the car hits.
struct BlockLook {
  const char* art;
  eng::Vec2 size, collider;
};
inline constexpr BlockLook kLongBlock{"Sprite/Block/0", {1.6f, 0.54f}, {1.5f, 0.36f}};
inline constexpr BlockLook kShortBlock{"Sprite/Block/1", {1.1f, 0.55f}, {1.0f, 0.34f}};

// Makes `o` a road block: tagged as one, drawn at `order` and solid.
void lookLikeBlock(eng::GameObject& o, const BlockLook& look, int order);

// Makes `o` a stone: tagged as one, drawn `size` square at `order`, hit within `radius`.
void lookLikeStone(eng::GameObject& o, const char* art, float size, float radius, int order);

}  // namespace content
