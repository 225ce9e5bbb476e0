// The world's objects and their hooks: making, building from templates,
// activation, destruction and the end-of-frame freeing.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {
namespace {
template <class F>
void forSubtree(GameObject* o, F&& f) {
  f(o);
  auto kids = o->children();
  for (auto* k : kids) forSubtree(k, f);
}

}  // namespace

// Takes the gone components (sorted by creation order, each once) out of a list
// kept in creation order. Each is found by a binary search, so that the list's
// other components are only moved, never looked at: a frame that destroys a few
// of a thousand components pays for the few.
void World::eraseGone(std::vector<Component*>& list, const std::vector<Component*>& gone) {
  auto earlier = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  auto out = list.end();  // where the kept ones are moved down to, once the first gone one is found
  auto from = list.begin();
  for (Component* g : gone) {
    auto at = std::lower_bound(from, list.end(), g, earlier);
    if (at == list.end() || *at != g) continue;  // not in this list
    out = out == list.end() ? at : std::move(from, at, out);
    from = at + 1;
  }
  if (out != list.end()) list.erase(std::move(from, list.end(), out), list.end());
}

GameObject& World::create(const std::string& name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, name);
  objects_.push_back(o);
  if (parent && !parent->destroyed()) {
    o->parent_ = parent;
    parent->children_.push_back(o.get());
  } else {
    ++rootsVersion_;
  }
  if (building_ > 0) {
    o->pendingHooks_ = true;
    built_.push_back(o.get());
  }
  return *o;
}

GameObject* World::build(const std::function<GameObject*(World&)>& builder) {
  ++building_;
  GameObject* root = builder(*this);
  --building_;
  // Builds nest, for instance when a template instantiates another, and only the outermost one
  // runs hooks.
  if (building_ == 0) {
    // Taken out first, since a hook may call build again and would add to this same list.
    auto built = std::move(built_);
    built_.clear();
    std::vector<GameObject*> treeRoots;
    // An object whose parent is also waiting is reached through that parent. With A holding B,
    // both new, only A is listed; a new object under an existing parent is listed itself.
    for (auto* o : built)
      if (o->pendingHooks_ && (!o->parent_ || !o->parent_->pendingHooks_)) treeRoots.push_back(o);
    for (auto* r : treeRoots) runCreateHooks(*r);
  }
  return root;
}

void World::runCreateHooks(GameObject& o) {
  if (!o.pendingHooks_) return;
  // Cleared before the hooks, so that a component added by a hook is woken at once by attached. It
  // is cleared for inactive objects too, since enableTree skips anything still pending.
  o.pendingHooks_ = false;
  if (!o.destroyed_ && o.activeInHierarchy()) {
    auto comps = o.components_;
    for (auto& c : comps)
      if (!c->destroyed_ && !o.destroyed_) wake(*c);
  }
  auto kids = o.children_;
  for (auto* k : kids) runCreateHooks(*k);
}

GameObject* World::instantiate(const Template& t, GameObject* parent) {
  if (!t) {
    log::warn("Instantiate of an empty template");
    return nullptr;
  }
  return build([&](World& w) {
    GameObject* root = t.build(w);
    // Parented inside the build, so that the create hooks already see the final parent.
    if (root && parent) root->setParent(parent, false);
    return root;
  });
}

GameObject* World::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
  if (!t) {
    log::warn("Instantiate of an empty template");
    return nullptr;
  }
  return build([&](World& w) {
    GameObject* root = t.build(w);
    if (root) {
      if (parent) root->setParent(parent, false);
      // World placement has to follow the parenting, which changes what the local transform means.
      root->setPosition(position);
      root->setRotation(rotation);
    }
    return root;
  });
}

GameObject* World::instantiate(const std::string& path, GameObject* parent) {
  return instantiate(Resources::get().templ(path), parent);
}

void World::attached(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
  if (c->wantsUpdate_) updaters_.push_back(c);
  if (c->wantsGui_) guiComponents_.push_back(c);
  unstarted_.push_back(c);
  startsDue_ = true;
  GameObject& o = c->object();
  if (o.pendingHooks_ || o.destroyed_ || !o.activeInHierarchy()) return;
  wake(*c);
}

// The hooks come in pairs: "enabled" once while the component is on, "disabled"
// only after an "enabled"; "destroyed" only after "created".
void World::wake(Component& c) {
  startsDue_ = true;
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  callEnable(c);
}

void World::callEnable(Component& c) {
  if (c.enabledCalled_ || !c.isActiveAndEnabled()) return;
  // Set before the hook, so that turning the component off inside onEnable still gets its matching
  // onDisable.
  c.enabledCalled_ = true;
  c.onEnable();
}

void World::callDisable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.onDisable();
}

void World::callEndHooks(Component& c) {
  callDisable(c);
  if (c.created_) {
    c.created_ = false;
    c.onDestroy();
  }
}

// Only a change of the effective state counts: activating a child under an inactive parent gives
// false before and after, so no hook runs.
void World::activationChanged(GameObject& o, bool wasActive) {
  bool now = o.activeInHierarchy();
  if (now && !wasActive)
    enableTree(o);
  else if (!now && wasActive)
    disableTree(o);
}

void World::enableTree(GameObject& o) {
  // A child switched off on its own stays off, along with everything below it.
  if (o.pendingHooks_ || o.destroyed_ || !o.active_) return;
  auto comps = o.components_;
  for (auto& c : comps)
    if (!c->destroyed_ && o.activeInHierarchy()) wake(*c);
  auto kids = o.children_;
  for (auto* k : kids) enableTree(*k);
}

// Named calls stay scheduled while an object is hidden; only its routines are stopped.
void World::disableTree(GameObject& o) {
  auto comps = o.components_;
  for (auto& c : comps) {
    stopRoutines(c.get());  // hiding an object stops its step routines
    callDisable(*c);
  }
  auto kids = o.children_;
  for (auto* k : kids)
    if (k->active_) disableTree(*k);
}

void World::componentEnabledChanged(Component& c) {
  startsDue_ = true;
  if (!c.created_ || c.object().pendingHooks_) return;
  if (c.enabled_)
    callEnable(c);
  else
    callDisable(c);
}

void World::retire(Component* c) {
  cancelCalls(c, nullptr);
  stopRoutines(c);
}

void World::destroy(GameObject* o) {
  if (!o || o->destroyed_) return;
  if (!o->parent_) ++rootsVersion_;
  o->markDestroyed();
  forSubtree(o, [&](GameObject* x) {
    for (auto& c : x->components_) retire(c.get());
  });
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    o->parent_ = nullptr;
  }
  pendingFree_.push_back(o);
}

void World::markDestroyed(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  if (c.wantsTrigger_) --c.object_->hearers_;
}

void World::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  markDestroyed(*c);
  retire(c);
  // The component goes at the end of the frame, with its hooks.
  GameObject* holder = &c->object();
  if (!holder->destroyed_) pendingComponents_.push_back(c);
}

void World::keepAcrossLoads(GameObject* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;  // only whole trees survive a load
  o->persistent_ = true;
}

GameObject* World::find(const std::string& name) const {
  // Many objects share a name's length (the road's border points): the first
  // letter settles most of them before the names are compared whole.
  for (auto& o : objects_) {
    const std::string& n = o->name;
    if (n.size() == name.size() && n[0] == name[0] && n == name && !o->destroyed_ && o->activeInHierarchy())
      return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::liveObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
  return out;
}

size_t World::liveCount() const {
  size_t n = 0;
  for (auto& o : objects_) n += !o->destroyed_;
  return n;
}

std::map<std::string, int> World::tagCounts() const {
  std::map<std::string, int> out;
  for (auto& o : objects_)
    if (!o->destroyed_) ++out[o->tag];
  return out;
}

void World::freeDestroyed() {
  bool objectsGone = false;
  std::vector<GameObject*> holders;  // of components destroyed on their own
  std::vector<Component*> gone;      // every component freed now
  while (!pendingFree_.empty() || !pendingComponents_.empty()) {
    auto objs = std::move(pendingFree_);
    pendingFree_.clear();
    for (auto* o : objs) {
      forSubtree(o, [&](GameObject* x) {
        auto comps = x->components_;
        for (auto& c : comps) {
          callEndHooks(*c);
          markDestroyed(*c);
          retire(c.get());
        }
        for (auto& c : x->components_) gone.push_back(c.get());
      });
    }
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto* c : comps) {
      callEndHooks(*c);
      retire(c);
      holders.push_back(c->object_);
      gone.push_back(c);
    }
    objectsGone = objectsGone || !objs.empty();
  }
  if (gone.empty()) return;
  std::sort(gone.begin(), gone.end(), [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  for (auto* list : {&components_, &updaters_, &guiComponents_, &unstarted_}) eraseGone(*list, gone);
  // Only the objects that lost a component of their own keep a shorter list; the
  // destroyed ones go whole.
  for (auto* o : holders) {
    if (o->destroyed_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
  }
  if (objectsGone)
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
}

}  // namespace eng
