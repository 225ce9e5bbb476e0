/*
 * Builds the car from separate pieces that a scene joins: the body comes first, because the
 * shadow, the trails and the camera take it as an argument, and the shake takes both the body and
 * its shadow. Sorting orders stack the trails (8) under the shadow (11) and the shadow under the
 * body (12).
 */
#include "content/car_parts.h"

#include <cmath>

#include "content/camera_follow.h"
#include "content/car_trails.h"
#include "content/values.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/tags.h"

namespace content {

using namespace eng;
namespace v = values;

namespace {

SpriteRef sprite(const char* path) { return Resources::get().sprite(path); }

}  // namespace

GameObject& carBody(World& w) {
  auto& car = w.create("Player");
  car.tag = game::tags::Player;
  car.add<SpriteRenderer>(sprite("Sprite/Car/0"), 12).size = Vec2{0.64f, 1.12f};
  car.add<BoxCollider>(Vec2{v::kCarColliderWidth, v::kCarColliderLength});
  return car;
}

GameObject& carShadow(World& w, GameObject& car) {
  auto& shadow = w.create("Shadow", &car);
  shadow.setLocalPosition({0.05f, -0.07f, 0});
  auto& sr = shadow.add<SpriteRenderer>(sprite("Sprite/Particle/dot"), 11);
  sr.size = Vec2{0.9f, 1.35f};
  sr.color = Color(0, 0, 0, 0.28f);
  return shadow;
}

void carTyreTrails(World& w, GameObject& car) {
  for (float side : {-1.0f, 1.0f}) {
    auto& t = w.create(side < 0 ? "TrailL" : "TrailR", &car);
    t.setLocalPosition({side * 0.2f, -0.42f, 0});
    auto& trail = t.add<TrailRenderer>();
    trail.time = 0.45f;
    trail.startWidth = 0.13f;
    trail.endWidth = 0.02f;
    trail.minVertexDistance = 0.06f;
    // Starts with the colours of car 0, so values::kCarTrails must hold at least one entry.
    trail.colorGradient = carTrailGradients()[0];
    trail.sortingOrder = 8;
    t.setActive(false);
  }
}

void addCarShake(GameObject& car, const char* clip, GameObject& shadow) {
  car.add<Animator>().addClip(
      clip,
      [](GameObject& target, const Pose& rest, float t) {
        // The two rates differ, so the path doesn't settle into a simple loop. The offset stays
        // within 0.012 across and 0.01 along.
        float jx = 0.012f * std::sin(t * 71.0f), jy = 0.01f * std::sin(t * 53.0f + 1.3f);
        // Added to the rest pose, not to the current position, so the jitter can't pile up from
        // frame to frame.
        target.setLocalPosition(rest.position + Vec3{jx, jy, 0});
      },
      &shadow);
}

GameObject& followCamera(World& w, GameObject& car, Color background, float lead) {
  auto& cam = w.create("Main Camera");
  cam.tag = "MainCamera";
  auto& camera = cam.add<Camera>();
  camera.orthographicSize = v::kCameraHalfHeight;
  camera.backgroundColor = background;
  auto& follow = cam.add<CameraFollow>();
  follow.target = car.ref();
  follow.offset = {0, lead, -10};
  // The same place CameraFollow will compute, set now so the view is right before its first
  // onStart.
  cam.setPosition(car.position() + follow.offset);
  return cam;
}

}  // namespace content
