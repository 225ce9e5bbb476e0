/*
 * Turns a plain object into a road block or a stone by giving it a tag, a sprite and a collider,
 * with the drawn size and the hit shape set separately.
 */
#include "content/obstacle_looks.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"

namespace content {

using namespace eng;

void lookLikeBlock(GameObject& o, const BlockLook& look, int order) {
  o.tag = game::tags::Platform;
  o.add<SpriteRenderer>(Resources::get().sprite(look.art), order).size = look.size;
  // kLongBlock, for example, is drawn 1.6 by 0.54 but hits as 1.5 by 0.36.
  o.add<BoxCollider>(look.collider);
}

void lookLikeStone(GameObject& o, const char* art, float size, float radius, int order) {
  o.tag = game::tags::Stone;
  o.add<SpriteRenderer>(Resources::get().sprite(art), order).size = Vec2{size, size};
  o.add<CircleCollider>(radius);
}

}  // namespace content
