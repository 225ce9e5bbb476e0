#pragma once
// The parts both scenes build the car and its camera from: the body, the
// shadow, the tyre trails, the shake of the shadow and the camera that follows.
#include "engine/core/engine.h"

namespace content {

// The car's body: "Player", its sprite and its collider.
eng::GameObject& carBody(eng::World& w);

// The car's shadow, a child of `car`; the shake moves it.
eng::GameObject& carShadow(eng::World& w, eng::GameObject& car);

// The two tyre trails "TrailL" and "TrailR", children of `car`, hidden until play starts.
void carTyreTrails(eng::World& w, eng::GameObject& car);

// Gives the car an animator whose clip `clip` shakes `shadow` while it plays.
void addCarShake(eng::GameObject& car, const char* clip, eng::GameObject& shadow);

// "Main Camera" above `car`, `lead` ahead of it, drawing `background` behind the world.
eng::GameObject& followCamera(eng::World& w, eng::GameObject& car, eng::Color background, float lead);

}  // namespace content
