#pragma once
// A small world with colliders whose components write every trigger report to one log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace physics_test {

struct Report {
  const eng::Component* hearer;
  const eng::Collider* other;
};

// Writes "self<other" for each report; an optional reaction runs afterwards.
struct Listener : eng::Component {
  std::vector<std::string>* log = nullptr;
  std::vector<Report>* reports = nullptr;
  std::function<void(Listener&, eng::Collider&)> react;
  void onTrigger(eng::Collider& other) override {
    if (log) log->push_back(object().name + "<" + other.object().name);
    if (reports) reports->push_back({this, &other});
    if (react) react(*this, other);
  }
};

struct Contacts : ::testing::Test {
  eng::World world;
  std::vector<std::string> log;
  std::vector<Report> reports;

  eng::GameObject& object(const std::string& name, eng::Vec3 pos, eng::GameObject* parent = nullptr) {
    auto& o = world.create(name, parent);
    o.setPosition(pos);
    return o;
  }
  Listener& listen(eng::GameObject& o) {
    auto& l = o.add<Listener>();
    l.log = &log;
    l.reports = &reports;
    return l;
  }
  // An object with a listener and a box or circle of its own.
  eng::BoxCollider& box(const std::string& name, eng::Vec3 pos, eng::Vec2 size = {1, 1}) {
    auto& o = object(name, pos);
    listen(o);
    return o.add<eng::BoxCollider>(size);
  }
  eng::CircleCollider& circle(const std::string& name, eng::Vec3 pos, float radius = 0.5f) {
    auto& o = object(name, pos);
    listen(o);
    return o.add<eng::CircleCollider>(radius);
  }
  eng::PhysicsSystem& physics() { return world.system<eng::PhysicsSystem>(); }
  void frame() { world.frame(eng::World::kHeadlessStep); }
  // Runs a frame and returns what it reported.
  std::vector<std::string> step() {
    log.clear();
    frame();
    return log;
  }
};

using Lines = std::vector<std::string>;

}  // namespace physics_test
