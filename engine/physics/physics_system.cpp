#include "engine/physics/physics_system.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/world_shape.h"

namespace eng {

namespace {

using Row = std::uint32_t;

// One registered collider, split in two: what sync reads for every collider every
// frame sits densely in Entry; the rest, touched only when something moved, in Body.
struct Entry {
  // What the shape was made from when it last went into the tree: the object's
  // own transform, its parent's world transform and the collider's fields.
  struct Inputs {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Affine2 parent;
    Vec2 offset, extent;
  };
  static_assert(sizeof(Inputs) == 20 * sizeof(float), "compared bytewise: no padding");

  Collider* collider = nullptr;        // null: a free row
  const GameObject* object = nullptr;  // the collider's, read without going through it
  int32 proxy = b2_nullNode;           // in a tree while the collider takes part
  bool hears = false;                  // which tree: whether a component of its object hears contacts
  Inputs inputs{};
  std::uint64_t stamp = 0;  // its object's placeStamp when inputs were last read
};

struct Body {
  WorldShape pose;
  b2AABB aabb;  // tight around the shape
  b2Transform xf;
  b2PolygonShape box;
  b2CircleShape circle;
  std::vector<Row> pairs;  // pairs whose fat boxes overlap this body's
  bool isBox = true;
  bool warned = false;  // about a transform that is not a number

  Body() {
    box.m_radius = 0;  // exact shapes: no polygon skin for triggers
    box.SetAsBox(0.5f, 0.5f);
  }
  const b2Shape* shape() const { return isBox ? static_cast<const b2Shape*>(&box) : &circle; }
};

// Two bodies whose fat boxes overlap (Box2D's "contact"); touching once their
// shapes overlap.
struct Pair {
  Row a = 0, b = 0;
  bool touching = false;
  std::uint64_t stamp = 0;  // the contacts phase that last tested it
};

// A pair that began to overlap this phase, earlier collider first.
struct Begin {
  std::shared_ptr<Component> first, second;  // kept alive for the callbacks
  std::uint64_t firstSeq, secondSeq;
  std::uint32_t firstEpoch, secondEpoch;
};

b2AABB tightBox(const WorldShape& s, Collider::Shape kind) {
  float ex = s.halfX, ey = s.halfX;
  if (kind == Collider::Shape::Box) {
    ex = std::fabs(s.cos) * s.halfX + std::fabs(s.sin) * s.halfY;
    ey = std::fabs(s.sin) * s.halfX + std::fabs(s.cos) * s.halfY;
  }
  b2AABB box;
  box.lowerBound.Set(s.x - ex, s.y - ey);
  box.upperBound.Set(s.x + ex, s.y + ey);
  return box;
}

void eraseRow(std::vector<Row>& rows, Row r) {
  auto it = std::find(rows.begin(), rows.end(), r);
  if (it == rows.end()) return;
  *it = rows.back();
  rows.pop_back();
}

// A collider and an object above or below it in one tree never pair.
bool sameAssembly(const GameObject* a, const GameObject* b) {
  for (const GameObject* x = a; x; x = x->parent())
    if (x == b) return true;
  for (const GameObject* x = b->parent(); x; x = x->parent())
    if (x == a) return true;
  return false;
}

// Box2D's tree keeps one pointer-sized datum per proxy: the row rides in it.
void* rowData(Row r) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(r));  // NOLINT(performance-no-int-to-ptr)
}

// Bit for bit the same, as stored: a NaN that stays a NaN is no change, and
// -0 is one from +0.
template <class T>
bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(std::uint32_t) == 0);
  std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)> x, y;
  std::memcpy(x.data(), &a, sizeof a);
  std::memcpy(y.data(), &b, sizeof b);
  return x == y;
}

}  // namespace

struct PhysicsSystem::Impl {
  // Colliders that something hears, and those that nothing does. Two colliders
  // that nobody hears would only report to nobody, so they never pair: a heap of
  // border points costs a query of the heard tree each, not a test of every
  // other point in the heap.
  b2DynamicTree heard, unheard;
  std::vector<Entry> entries;
  std::vector<Body> bodies;  // same rows as entries
  std::vector<Row> freeRows;
  std::vector<Pair> pairs;
  std::vector<Row> freePairs;
  std::size_t live = 0;
  std::uint64_t phase = 0;
  // Scratch of one contacts phase.
  std::vector<Row> changed, moved;
  std::vector<Begin> begins;
  Row querying = 0;
  b2DynamicTree* queried = nullptr;

  void sync();
  void findNewPairs();
  void testPairs();
  void report();

  b2DynamicTree& treeOf(Row r) { return entries[r].hears ? heard : unheard; }
  const b2AABB& fatBox(Row r) { return treeOf(r).GetFatAABB(entries[r].proxy); }
  void dropProxy(Row r);
  void removePair(Row p);
  const Pair* findPair(Row a, Row b) const;
  static bool present(const Component& c, std::uint32_t epoch);
  bool QueryCallback(int32 proxyId);  // b2DynamicTree::Query's callback
};

PhysicsSystem::PhysicsSystem(World&) : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::add(Collider& c) {
  if (c.slot_ >= 0) return;
  Impl& m = *impl_;
  Row r;
  if (!m.freeRows.empty()) {
    r = m.freeRows.back();
    m.freeRows.pop_back();
  } else {
    r = static_cast<Row>(m.entries.size());
    m.entries.emplace_back();
    m.bodies.emplace_back();
  }
  m.entries[r].collider = &c;
  m.entries[r].object = &c.object();
  m.bodies[r].isBox = c.shape() == Collider::Shape::Box;
  m.bodies[r].warned = false;
  c.slot_ = static_cast<int>(r);
  ++m.live;  // it goes into the tree at the next contacts phase
}

void PhysicsSystem::remove(Collider& c) {
  if (c.slot_ < 0) return;
  Impl& m = *impl_;
  Row r = static_cast<Row>(c.slot_);
  m.dropProxy(r);
  m.entries[r].collider = nullptr;
  m.entries[r].object = nullptr;
  m.freeRows.push_back(r);
  c.slot_ = -1;
  ++c.epoch_;
  --m.live;
}

std::size_t PhysicsSystem::colliderCount() const { return impl_->live; }

std::size_t PhysicsSystem::pairCount() const { return impl_->pairs.size() - impl_->freePairs.size(); }

bool PhysicsSystem::overlapping(const Collider& a, const Collider& b) const {
  if (a.slot_ < 0 || b.slot_ < 0) return false;
  const Pair* p = impl_->findPair(static_cast<Row>(a.slot_), static_cast<Row>(b.slot_));
  return p && p->touching;
}

void PhysicsSystem::contacts() {
  Impl& m = *impl_;
  ++m.phase;
  m.sync();
  m.findNewPairs();
  m.testPairs();
  m.report();
}

// Brings every body in line with its object's transform; only bodies whose
// shape changed are touched in the tree.
void PhysicsSystem::Impl::sync() {
  changed.clear();
  moved.clear();
  // Siblings usually come one after another (the border points share a parent).
  const GameObject* lastParent = nullptr;
  Affine2 parentWorld;
  for (Row r = 0; r < entries.size(); ++r) {
    // Most colliders stand still: the loop waits mostly on their memory, so it
    // asks a few rows ahead for the collider and the object it will read.
    if (constexpr Row kAhead = 4; r + kAhead < entries.size()) {
      if (const Entry& ahead = entries[r + kAhead]; ahead.collider) {
        const auto* c = reinterpret_cast<const char*>(ahead.collider);
        const auto* o = reinterpret_cast<const char*>(&ahead.object->isUi);  // then its transform stamp and flags
        __builtin_prefetch(c);
        __builtin_prefetch(c + sizeof(Collider) - 1);
        __builtin_prefetch(o);
        __builtin_prefetch(o + 40);
      }
    }
    Entry& e = entries[r];
    if (!e.collider) continue;
    const Collider& c = *e.collider;
    const GameObject& o = *e.object;
    // Destroyed this frame: its hooks come at the end of the frame, but it is gone now.
    if (c.destroyed() || o.destroyed()) {
      dropProxy(r);
      continue;
    }
    const bool hears = o.hearsTriggers();
    if (e.proxy != b2_nullNode && hears != e.hears) {
      // A hearer came or went: the collider changes trees, keeping the pairs it has.
      treeOf(r).DestroyProxy(e.proxy);
      e.hears = hears;
      e.proxy = treeOf(r).CreateProxy(bodies[r].aabb, rowData(r));
      moved.push_back(r);
      changed.push_back(r);
    }
    const Vec2 offset = c.offset, extent = localExtent(c);
    // Nothing in or above its object was moved since it was last placed, and its
    // size is as it was: the shape in the tree is still right (the border points).
    const std::uint64_t stamp = o.placeStamp();
    if (e.proxy != b2_nullNode && !o.isUi && stamp == e.stamp && sameBits(offset, e.inputs.offset) &&
        sameBits(extent, e.inputs.extent))
      continue;
    e.stamp = stamp;
    if (const GameObject* parent = o.parent(); parent && parent != lastParent) {
      lastParent = parent;
      parentWorld = worldAffine(*parent);
    }
    const Entry::Inputs in{
        o.localPosition(), o.localRotation(), o.localScale(), o.parent() ? parentWorld : Affine2{}, offset, extent};
    // A UI object's place also depends on the screen, so it is always worked out.
    if (e.proxy != b2_nullNode && !o.isUi && sameBits(in, e.inputs)) continue;
    e.inputs = in;
    Body& b = bodies[r];
    const WorldShape s = worldShape(c.shape(), in.offset, in.extent, objectAffine(o, parentWorld));
    if (!s.finite()) {
      if (!b.warned) log::warn("Collider on \"", o.name, "\" has a transform that is not a number; it is left out");
      b.warned = true;
      dropProxy(r);
      continue;
    }
    b.warned = false;
    const bool fresh = e.proxy == b2_nullNode;
    const b2Vec2 displacement(s.x - b.pose.x, s.y - b.pose.y);
    b.xf.p.Set(s.x, s.y);
    b.xf.q.c = s.cos;
    b.xf.q.s = s.sin;
    if (b.isBox) {
      if (fresh || s.halfX != b.pose.halfX || s.halfY != b.pose.halfY) b.box.SetAsBox(s.halfX, s.halfY);
    } else {
      b.circle.m_radius = s.halfX;
    }
    b.aabb = tightBox(s, c.shape());
    if (fresh) {
      e.hears = hears;
      e.proxy = treeOf(r).CreateProxy(b.aabb, rowData(r));
      moved.push_back(r);
    } else if (treeOf(r).MoveProxy(e.proxy, b.aabb, displacement) && (moved.empty() || moved.back() != r)) {
      moved.push_back(r);
    }
    b.pose = s;
    if (changed.empty() || changed.back() != r) changed.push_back(r);
  }
}

// Pairs can only appear where a fat box was (re)inserted into a tree. Every
// collider looks for hearers; only a heard one looks among the unheard too.
void PhysicsSystem::Impl::findNewPairs() {
  for (Row r : moved) {
    if (entries[r].proxy == b2_nullNode) continue;  // left out after all (not a number)
    querying = r;
    const b2AABB box = fatBox(r);
    queried = &heard;
    heard.Query(this, box);
    if (entries[r].hears) {
      queried = &unheard;
      unheard.Query(this, box);
    }
  }
  for (Row r : moved)
    if (entries[r].proxy != b2_nullNode) treeOf(r).ClearMoved(entries[r].proxy);
}

bool PhysicsSystem::Impl::QueryCallback(int32 proxyId) {
  const Row other = static_cast<Row>(reinterpret_cast<std::uintptr_t>(queried->GetUserData(proxyId)));
  if (other == querying) return true;
  // That body's own query adds it: whichever of the two is unheard, the heard one
  // searches its tree, and a heard one is always searched for.
  if (queried->WasMoved(proxyId) && other < querying) return true;
  if (&entries[querying].collider->object() == &entries[other].collider->object()) return true;
  if (findPair(querying, other)) return true;
  Row p;
  if (!freePairs.empty()) {
    p = freePairs.back();
    freePairs.pop_back();
  } else {
    p = static_cast<Row>(pairs.size());
    pairs.emplace_back();
  }
  pairs[p] = Pair{querying, other, false, 0};
  bodies[querying].pairs.push_back(p);
  bodies[other].pairs.push_back(p);
  return true;
}

// Re-tests the pairs of every body that changed: ends drop out, starts are queued.
void PhysicsSystem::Impl::testPairs() {
  begins.clear();
  for (Row r : changed) {
    std::vector<Row>& list = bodies[r].pairs;
    for (size_t k = list.size(); k-- > 0;) {  // backwards: removal swaps in a visited row
      const Row p = list[k];
      Pair& pair = pairs[p];
      if (pair.stamp == phase) continue;
      pair.stamp = phase;
      const Entry& ea = entries[pair.a];
      const Entry& eb = entries[pair.b];
      // Apart, or both sides' hearers gone: nothing to test any more.
      if ((!ea.hears && !eb.hears) || !b2TestOverlap(fatBox(pair.a), fatBox(pair.b))) {
        removePair(p);
        continue;
      }
      const Body& a = bodies[pair.a];
      const Body& b = bodies[pair.b];
      // The tight boxes settle most pairs before the exact test.
      const bool now = b2TestOverlap(a.aabb, b.aabb) && !sameAssembly(&ea.collider->object(), &eb.collider->object()) &&
                       b2TestOverlap(a.shape(), 0, b.shape(), 0, a.xf, b.xf);
      if (now && !pair.touching) {
        Collider* x = ea.collider;
        Collider* y = eb.collider;
        if (y->creationOrder() < x->creationOrder()) std::swap(x, y);
        begins.push_back(
            {x->sharedFromThis(), y->sharedFromThis(), x->creationOrder(), y->creationOrder(), x->epoch_, y->epoch_});
      }
      pair.touching = now;
    }
  }
}

// Still in the contacts as it was when the pair began.
bool PhysicsSystem::Impl::present(const Component& c, std::uint32_t epoch) {
  auto& collider = static_cast<const Collider&>(c);
  return !c.destroyed() && collider.slot_ >= 0 && collider.epoch_ == epoch && c.isActiveAndEnabled();
}

void PhysicsSystem::Impl::report() {
  if (begins.empty()) return;
  std::sort(begins.begin(), begins.end(), [](const Begin& l, const Begin& r) {
    return l.firstSeq != r.firstSeq ? l.firstSeq < r.firstSeq : l.secondSeq < r.secondSeq;
  });
  auto tell = [](Component& self, std::uint32_t selfEpoch, Component& other, std::uint32_t otherEpoch) {
    if (!present(self, selfEpoch) || !present(other, otherEpoch)) return;
    auto hearers = self.object().components();  // a hearer may add or remove components
    for (auto& h : hearers) {
      if (!present(self, selfEpoch) || !present(other, otherEpoch)) return;
      if (h->destroyed()) continue;
      h->onTrigger(static_cast<Collider&>(other));
    }
  };
  // Callbacks may add and remove colliders, which never touches this list.
  for (Begin& b : begins) {
    tell(*b.first, b.firstEpoch, *b.second, b.secondEpoch);
    tell(*b.second, b.secondEpoch, *b.first, b.firstEpoch);
  }
  begins.clear();
}

void PhysicsSystem::Impl::dropProxy(Row r) {
  Entry& e = entries[r];
  if (e.proxy == b2_nullNode) return;
  std::vector<Row>& pairsOfR = bodies[r].pairs;
  while (!pairsOfR.empty()) removePair(pairsOfR.back());
  treeOf(r).DestroyProxy(e.proxy);
  e.proxy = b2_nullNode;
}

void PhysicsSystem::Impl::removePair(Row p) {
  Pair& pair = pairs[p];
  eraseRow(bodies[pair.a].pairs, p);
  eraseRow(bodies[pair.b].pairs, p);
  pair = Pair{};
  freePairs.push_back(p);
}

const Pair* PhysicsSystem::Impl::findPair(Row a, Row b) const {
  const std::vector<Row>& shorter = bodies[a].pairs.size() <= bodies[b].pairs.size() ? bodies[a].pairs
                                                                                     : bodies[b].pairs;
  for (Row p : shorter) {
    const Pair& pair = pairs[p];
    if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a)) return &pair;
  }
  return nullptr;
}

}  // namespace eng
