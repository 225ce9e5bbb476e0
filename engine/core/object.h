#pragma once
// Scene objects and components.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class World;
class Collider;
class Routine;
using RoutineId = unsigned long long;

// Base of every game component. Hooks are optional; the World calls them in the
// order of the runtime contract.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;

  GameObject& object() const { return *object_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }
  // Where it comes among the components added to its world: later ones have larger numbers.
  unsigned long long creationOrder() const { return order_; }
  std::shared_ptr<Component> sharedFromThis() { return shared_from_this(); }

  // Hooks.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onTrigger(Collider& /*other*/) {}
  virtual void onGui() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Named calls on the game clock, keyed by this component and the name.
  void invoke(const std::string& name, double delay, std::function<void()> fn);
  void invokeRepeating(const std::string& name, double first, double interval, std::function<void()> fn);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;

  // Step routines: run at once up to their first wait, then resumed by the World.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;        // onCreate has run
  bool started_ = false;        // onStart has run
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroyed_ = false;
  bool wantsUpdate_ = true;       // its class has a per-frame hook
  bool wantsGui_ = true;          // its class has a GUI-pass hook
  bool wantsTrigger_ = true;      // its class has a trigger-contact hook
  unsigned long long order_ = 0;  // creation order
};

// A scene object: name, tag, active flag, transform, parent, ordered children, components.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(World& world, std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  World& world() const { return *world_; }
  std::shared_ptr<GameObject> sharedFromThis() { return shared_from_this(); }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  // Transform, local.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    moved();
  }
  void setLocalScale(float s) {
    localScale_ = {s, s, s};
    moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = Quat::euler(deg);
    moved();
  }

  // Transform, world. A UI object's world position is the world point under its
  // place on the screen.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  Vec3 lossyScale() const;
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  // Moves along the object's own axes.
  void translateLocal(Vec3 d) { setPosition(position() + rotation() * d); }
  void translateWorld(Vec3 d) { setPosition(position() + d); }
  // Rotates about the object's own z axis by degrees.
  void rotateZ(float degrees) {
    localRotation_ = (localRotation_ * Quat::aboutZ(degrees)).normalized();
    moved();
  }
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  // Grows whenever the local transform of this object or of one above it is
  // set or its parent changes (a UI object's place on the screen aside): equal
  // stamps mean the world transform is as it was.
  uint64_t placeStamp() const {
    uint64_t s = stamp_;
    for (const GameObject* o = parent_; o; o = o->parent_) s = std::max(s, o->stamp_);
    return s;
  }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  void setParent(GameObject* parent, bool keepWorldPosition = true);
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* findChild(const std::string& childName) const;            // direct children
  GameObject* findDescendant(const std::string& descendantName) const;  // depth first
  int siblingIndex() const;
  void setSiblingIndex(int index);

  // Active state.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);
  bool destroyed() const { return destroyed_; }

  // Components.
  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *c;
    // Most components (colliders, renderers, widgets) have no per-frame, GUI or
    // trigger hook; the World skips them in those passes, the contacts pass them by.
    c->wantsUpdate_ = !std::is_same_v<decltype(&T::onUpdate), decltype(&Component::onUpdate)>;
    c->wantsGui_ = !std::is_same_v<decltype(&T::onGui), decltype(&Component::onGui)>;
    c->wantsTrigger_ = !std::is_same_v<decltype(&T::onTrigger), decltype(&Component::onTrigger)>;
    // Placed by a canvas from the moment it is added, created yet or not (a panel never shown).
    if constexpr (requires { T::kPlacedByCanvas; }) isUi = true;
    attach(c);
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (auto* t = get<T>()) return t;
    for (auto* ch : children_) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (auto* t = ch->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  void removeComponent(Component* c);
  // Whether a component of this object has a trigger-contact hook (enabled or
  // not): colliders of objects that nothing hears never pair with each other.
  bool hearsTriggers() const { return hearers_ > 0; }

  // Set by the UI module for objects placed on a canvas.
  bool isUi = false;

 private:
  friend class World;
  friend class Component;
  void attach(const std::shared_ptr<Component>& c);
  void markDestroyed();

  void moved() { stamp_ = ++lastStamp_; }
  static inline uint64_t lastStamp_ = 0;  // of every object: a later write has a larger stamp

  // What the contacts read of every collider's object every frame comes first,
  // next to isUi: a standing collider costs one or two cache lines.
  World* world_;
  uint64_t stamp_ = 0;  // when the local transform or the parent was last set
  GameObject* parent_ = nullptr;
  int hearers_ = 0;  // components with a trigger-contact hook, not destroyed
  bool active_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  bool pendingHooks_ = false;  // built in a template or scene whose hooks have not run yet
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace eng
