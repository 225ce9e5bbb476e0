/*
 * Works out world transforms and activity by walking up the parents, since each object stores
 * local values and its own flag. World setters convert their input to the parent's space, then
 * call moved() to renew the stamp. Hooks, timed calls and routines are left to the World, which
 * hears of a change once the fields already hold it.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

namespace detail {
bool aliveObject(const GameObject* o) { return o && !o->destroyed(); }
// A component also counts as gone when its object is destroyed, even if its own flag is not yet
// set.
bool aliveComponent(const Component* c) { return c && !c->destroyed() && !c->object().destroyed(); }
}  // namespace detail

// ---- Component ----

World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before it is attached a component has no World to tell, so just the flag changes.
  if (object_) object_->world().componentEnabledChanged(*this);
}

void Component::invoke(const std::string& name, double delay, std::function<void()> fn) {
  world().scheduleCall(this, name, delay, -1, std::move(fn));
}
void Component::invokeRepeating(const std::string& name, double first, double interval, std::function<void()> fn) {
  world().scheduleCall(this, name, first, interval, std::move(fn));
}
// The World takes the name by pointer; null stands for every name of this component.
void Component::cancelInvoke(const std::string& name) { world().cancelCalls(this, &name); }
void Component::cancelInvoke() { world().cancelCalls(this, nullptr); }
bool Component::isInvoking(const std::string& name) const { return world().hasCall(this, name); }
RoutineId Component::startRoutine(Routine routine) { return world().startRoutine(this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(this, id); }

// ---- GameObject ----

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}
GameObject::~GameObject() = default;

Vec3 GameObject::position() const {
  if (isUi && world_->uiWorldPoint) return world_->uiWorldPoint(*this);
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  moved();
}

Quat GameObject::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void GameObject::setRotation(Quat q) {
  // The parent's rotation is undone first, so that rotation() multiplies it back to q.
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  moved();
}

// Multiplies the scales axis by axis and leaves rotations out, so under a rotated, unevenly scaled
// parent it is an approximation.
Vec3 GameObject::lossyScale() const { return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_; }

Vec3 GameObject::transformPoint(Vec3 local) const {
  // Scale, then rotation, then offset; inverseTransformPoint undoes them in the opposite order,
  // starting from the outermost parent.
  Vec3 p = localRotation_ * scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 r = localRotation_.inverse() * (p - localPosition_);
  // An axis scaled to nearly zero cannot be inverted; it gives 0 instead of an infinite value.
  auto safe = [](float v, float s) { return std::fabs(s) > 1e-8f ? v / s : 0.0f; };
  return {safe(r.x, localScale_.x), safe(r.y, localScale_.y), safe(r.z, localScale_.z)};
}

void GameObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::axisAngle(axis, degrees);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void GameObject::setParent(GameObject* p, bool keepWorldPosition) {
  if (p == parent_ || p == this) return;
  for (GameObject* a = p; a; a = a->parent_)
    if (a == this) return;  // would make a cycle
  // Activity and world transform must be read before parent_ changes, as all of them depend on the
  // old chain.
  bool wasActive = activeInHierarchy();
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  // The set of roots changes when the object leaves it or joins it; a move between two parents
  // does not affect it.
  if (!parent_ || !p) world_->rootsChanged();
  parent_ = p;
  moved();
  if (p) p->children_.push_back(this);
  if (keepWorldPosition) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 gives local 0.5. Where the parent's scale is nearly
    // zero, the world value is kept as the local one.
    auto safe = [](float v, float s) { return std::fabs(s) > 1e-8f ? v / s : v; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
  }
  if (wasActive != activeInHierarchy()) world_->activationChanged(*this, wasActive);
}

GameObject* GameObject::findChild(const std::string& n) const {
  for (auto* c : children_)
    if (c->name == n) return c;
  return nullptr;
}

GameObject* GameObject::findDescendant(const std::string& n) const {
  for (auto* c : children_) {
    if (c->name == n) return c;
    if (auto* d = c->findDescendant(n)) return d;
  }
  return nullptr;
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // The index counts places in the list without this object: moving A to 1 in A, B, C gives B, A,
  // C. An index out of range is clamped to an end.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (active_ == on || destroyed_) return;
  bool was = activeInHierarchy();
  active_ = on;
  // Under an inactive parent the flag changes but the effective state does not, so the World is
  // not told.
  if (was != activeInHierarchy()) world_->activationChanged(*this, was);
}

void GameObject::attach(const std::shared_ptr<Component>& c) {
  // The owner is set before the World hears of the component, because world() and object() go
  // through it.
  c->object_ = this;
  if (c->wantsTrigger_ && !c->destroyed_) ++hearers_;
  components_.push_back(c);
  world_->attached(c.get());
}

void GameObject::removeComponent(Component* c) { world_->destroy(c); }

void GameObject::markDestroyed() {
  destroyed_ = true;
  // The whole subtree is marked at once, so handles to any object in it, or to their components,
  // read as absent from here on.
  for (auto* ch : children_) ch->markDestroyed();
}

}  // namespace eng
