// The broad phase and the pair bookkeeping against a brute-force reference: many
// colliders, some still, some moving, teleporting, resizing, switching off and on,
// destroyed and created, some heard and some not, over hundreds of frames.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "contacts_fixture.h"
#include "engine/physics/world_shape.h"

using namespace eng;
using namespace physics_test;

namespace {

// A collider's shape built from scratch, for an every-pair reference.
struct Solid {
  b2PolygonShape poly;
  b2CircleShape circle;
  b2Transform xf;
  float bound = 0;  // radius of a circle around the whole shape
  bool isCircle = false;

  explicit Solid(const Collider& c) {
    WorldShape s = worldShape(c);
    xf.p.Set(s.x, s.y);
    xf.q.c = s.cos;
    xf.q.s = s.sin;
    isCircle = c.shape() == Collider::Shape::Circle;
    if (isCircle) {
      circle.m_radius = s.halfX;
      bound = s.halfX;
    } else {
      poly.SetAsBox(s.halfX, s.halfY);
      poly.m_radius = 0;
      bound = std::sqrt(s.halfX * s.halfX + s.halfY * s.halfY);
    }
  }
  const b2Shape* shape() const { return isCircle ? static_cast<const b2Shape*>(&circle) : &poly; }
};

bool referenceOverlap(const Solid& a, const Solid& b) {
  const float reach = a.bound + b.bound + 0.01f;
  if (b2DistanceSquared(a.xf.p, b.xf.p) > reach * reach) return false;
  return b2TestOverlap(a.shape(), 0, b.shape(), 0, a.xf, b.xf);
}

struct Thing {
  GameObject* object = nullptr;
  Collider* collider = nullptr;
  bool alive = true, moving = false;
  bool heard = true;   // a listener on its object
  int awayFrames = 0;  // frames since it was switched off
};

TEST_F(Contacts, EveryBeginMatchesABruteForceReferenceOverManyFrames) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<Thing> things;
  auto make = [&](bool moving) {
    const std::string name = std::string("t").append(std::to_string(things.size()));
    Vec3 pos{unit(rng) * 16, unit(rng) * 16};
    Collider* c;
    if (unit(rng) < 0.5f)
      c = &box(name, pos, {0.2f + unit(rng) * 1.8f, 0.2f + unit(rng) * 1.8f});
    else
      c = &circle(name, pos, 0.1f + unit(rng) * 0.9f);
    c->object().setEulerAngles({0, 0, unit(rng) * 360});
    // One in three is heard by nobody, as the road's border points are.
    const bool heard = unit(rng) < 0.67f;
    if (!heard) c->object().removeComponent(c->object().get<Listener>());
    things.push_back({&c->object(), c, true, moving, heard, 0});
  };
  for (int i = 0; i < 90; ++i) make(i % 3 == 0);

  std::set<std::pair<size_t, size_t>> before;
  size_t begins = 0;
  for (int f = 0; f < 400; ++f) {
    // Changes between frames, as game code makes them in its per-frame hooks.
    for (auto& t : things) {
      if (!t.alive) continue;
      if (!t.collider->enabled()) {
        if (++t.awayFrames > 3 && unit(rng) < 0.3f) t.collider->setEnabled(true);
        continue;
      }
      if (t.moving) {
        if (unit(rng) < 0.02f) {
          t.object->setPosition({unit(rng) * 16, unit(rng) * 16});  // a jump
        } else {
          t.object->translateWorld({(unit(rng) - 0.5f) * 0.5f, (unit(rng) - 0.5f) * 0.5f, 0});
          t.object->rotateZ((unit(rng) - 0.5f) * 20);
        }
      }
      const float roll = unit(rng);
      if (roll < 0.004f) {
        t.collider->setEnabled(false);
        t.awayFrames = 0;
      } else if (roll < 0.006f) {
        world.destroy(t.object);
        t.alive = false;
      } else if (roll < 0.012f) {
        if (auto* b = dynamic_cast<BoxCollider*>(t.collider)) b->size = b->size * 1.3f;
        if (auto* c = dynamic_cast<CircleCollider*>(t.collider)) c->radius *= 0.8f;
      }
    }
    if (unit(rng) < 0.1f) make(unit(rng) < 0.5f);

    auto lines = step();

    std::vector<std::pair<size_t, Solid>> present;
    for (size_t i = 0; i < things.size(); ++i)
      if (things[i].alive && things[i].collider->isActiveAndEnabled())
        present.emplace_back(i, Solid(*things[i].collider));
    std::set<std::pair<size_t, size_t>> now;
    for (size_t i = 0; i < present.size(); ++i)
      for (size_t j = i + 1; j < present.size(); ++j)
        if (referenceOverlap(present[i].second, present[j].second)) now.insert({present[i].first, present[j].first});
    Lines expected;
    for (auto& p : now) {  // ordered by the earlier, then the later collider
      if (before.count(p)) continue;
      const Thing &a = things[p.first], &b = things[p.second];
      if (a.heard) expected.push_back(a.object->name + "<" + b.object->name);
      if (b.heard) expected.push_back(b.object->name + "<" + a.object->name);
      begins += a.heard || b.heard;
    }
    ASSERT_EQ(lines, expected) << "frame " << f;
    before = std::move(now);
  }
  EXPECT_GT(begins, 100u);  // the run exercised the bookkeeping, not an empty scene
  EXPECT_GT(things.size(), 120u);
}

}  // namespace
