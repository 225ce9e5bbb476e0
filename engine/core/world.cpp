#include "engine/core/world.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace eng {
namespace {
World* gCurrent = nullptr;
std::vector<SceneInfo>& sceneRegistry() {
  static std::vector<SceneInfo> s;
  return s;
}
template <class F>
void forSubtree(GameObject* o, F&& f) {
  f(o);
  auto kids = o->children();
  for (auto* k : kids) forSubtree(k, f);
}
}  // namespace

World::World() { gCurrent = this; }

World::~World() {
  gCurrent = this;
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
  calls_.clear();
  for (auto* root : roots()) destroy(root);
  freeDestroyed();
  objects_.clear();
  components_.clear();
  updaters_.clear();
  guiComponents_.clear();
  unstarted_.clear();
  systems_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() { return gCurrent; }

// ---- objects ----

GameObject& World::create(const std::string& name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(*this, name);
  objects_.push_back(o);
  if (parent && !parent->destroyed()) {
    o->parent_ = parent;
    parent->children_.push_back(o.get());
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
  if (building_ == 0) {
    auto built = std::move(built_);
    built_.clear();
    std::vector<GameObject*> treeRoots;
    for (auto* o : built)
      if (o->pendingHooks_ && (!o->parent_ || !o->parent_->pendingHooks_)) treeRoots.push_back(o);
    for (auto* r : treeRoots) runCreateHooks(*r);
  }
  return root;
}

void World::runCreateHooks(GameObject& o) {
  if (!o.pendingHooks_) return;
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
  GameObject& o = c->object();
  if (o.pendingHooks_ || o.destroyed_ || !o.activeInHierarchy()) return;
  wake(*c);
}

// The hooks come in pairs: "enabled" once while the component is on, "disabled"
// only after an "enabled"; "destroyed" only after "created".
void World::wake(Component& c) {
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
  }
  callEnable(c);
}

void World::callEnable(Component& c) {
  if (c.enabledCalled_ || !c.isActiveAndEnabled()) return;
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

void World::activationChanged(GameObject& o, bool wasActive) {
  bool now = o.activeInHierarchy();
  if (now && !wasActive)
    enableTree(o);
  else if (!now && wasActive)
    disableTree(o);
}

void World::enableTree(GameObject& o) {
  if (o.pendingHooks_ || o.destroyed_ || !o.active_) return;
  auto comps = o.components_;
  for (auto& c : comps)
    if (!c->destroyed_ && o.activeInHierarchy()) wake(*c);
  auto kids = o.children_;
  for (auto* k : kids) enableTree(*k);
}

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

void World::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  retire(c);
  componentsDirty_ = true;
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
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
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
  while (!pendingFree_.empty() || !pendingComponents_.empty()) {
    auto objs = std::move(pendingFree_);
    pendingFree_.clear();
    for (auto* o : objs) {
      forSubtree(o, [&](GameObject* x) {
        auto comps = x->components_;
        for (auto& c : comps) {
          callEndHooks(*c);
          c->destroyed_ = true;
          retire(c.get());
        }
      });
    }
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto* c : comps) {
      callEndHooks(*c);
      retire(c);
    }
    componentsDirty_ = componentsDirty_ || !objs.empty() || !comps.empty();
  }
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  auto gone = [](Component* c) { return c->destroyed_ || c->object_->destroyed_; };
  for (auto* list : {&components_, &updaters_, &guiComponents_, &unstarted_})
    list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                 objects_.end());
}

// ---- scenes ----

void World::registerScene(int index, const std::string& name, std::function<void(World&)> build) {
  auto& reg = sceneRegistry();
  reg.erase(std::remove_if(reg.begin(), reg.end(), [&](auto& s) { return s.index == index; }), reg.end());
  reg.push_back({index, name, std::move(build)});
}

const std::vector<SceneInfo>& World::scenes() { return sceneRegistry(); }

void World::loadScene(int index) { pendingScene_ = index; }

void World::loadScene(const std::string& name) {
  for (auto& s : sceneRegistry())
    if (s.name == name) {
      pendingScene_ = s.index;
      return;
    }
  log::warn("No scene named \"", name, "\"");
}

std::string World::activeSceneName() const {
  for (auto& s : sceneRegistry())
    if (s.index == activeScene_) return s.name;
  return {};
}

void World::loadSceneNow(int index) {
  pendingScene_ = index;
  performSceneLoad();
}

void World::performSceneLoad() {
  int index = *pendingScene_;
  pendingScene_.reset();
  const SceneInfo* info = nullptr;
  for (auto& s : sceneRegistry())
    if (s.index == index) info = &s;
  if (!info) {
    log::warn("No scene with index ", index);
    return;
  }
  for (auto* r : roots())
    if (!r->persistent_) destroy(r);
  freeDestroyed();
  activeScene_ = index;
  auto buildScene = info->build;
  build([&](World& w) {
    buildScene(w);
    return nullptr;
  });
}

// ---- frame ----

void World::frame(double realDt) {
  gCurrent = this;
  clock.advance(realDt);
  forEachSystem(&System::platformEvents);  // on the frame's own time: see world.h
  runStarts();
  forEachSystem(&System::contacts);
  forEachSystem(&System::uiEvents);
  runUpdates();
  if (clock.timeScale != 0) {
    runCalls();
    runRoutines();
  }
  tweens.advance(clock.deltaTime);
  forEachSystem(&System::render);
  {
    size_t n = guiComponents_.size();
    for (size_t i = 0; i < n; ++i)
      if (guiComponents_[i]->started_ && guiComponents_[i]->isActiveAndEnabled()) guiComponents_[i]->onGui();
  }
  freeDestroyed();
  compactRoutines();
  forEachSystem(&System::endFrame);
  if (pendingScene_) performSceneLoad();
  input.beginFrame();
}

// By index: a system may be created while another one runs (the first canvas made
// by a trigger contact), which would invalidate iterators.
void World::forEachSystem(void (System::*phase)()) {
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*phase)();
}

void World::runStarts() {
  size_t n = unstarted_.size();
  bool started = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i];
    if (!c->started_ && c->created_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      started = true;
      c->onStart();
    }
  }
  if (started)
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->started_; }),
                     unstarted_.end());
}

void World::runUpdates() {
  size_t n = updaters_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->onUpdate();
  }
}

// ---- named calls ----

void World::scheduleCall(Component* c, const std::string& name, double delay, double interval,
                         std::function<void()> fn) {
  if (!c || c->destroyed_ || c->object().destroyed()) return;
  calls_.push_back({c, name, clock.time + std::max(0.0, delay), interval, nextSeq_++, std::move(fn)});
}

void World::cancelCalls(Component* c, const std::string* name) {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                              [&](const Call& k) { return k.owner == c && (!name || k.name == *name); }),
               calls_.end());
}

bool World::hasCall(const Component* c, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& k) { return k.owner == c && k.name == name; });
}

void World::runCalls() {
  const double limit = clock.time + Clock::kDueTolerance;
  const unsigned long long seqLimit = nextSeq_;  // calls made during this pass wait for the next frame
  for (;;) {
    size_t best = calls_.size();
    for (size_t i = 0; i < calls_.size(); ++i) {
      const Call& k = calls_[i];
      if (k.seq >= seqLimit || k.due > limit) continue;
      if (best == calls_.size() || k.due < calls_[best].due || (k.due == calls_[best].due && k.seq < calls_[best].seq))
        best = i;
    }
    if (best == calls_.size()) break;
    auto fn = calls_[best].fn;
    Call& k = calls_[best];
    if (k.interval < 0)
      calls_.erase(calls_.begin() + static_cast<long>(best));
    else if (k.interval > 0)
      k.due += k.interval;  // every due time passed in this frame fires once
    else
      k.due = limit + Clock::kDueTolerance;  // a zero interval fires once per frame
    fn();
  }
}

// ---- routines ----

RoutineId World::startRoutine(Component* c, Routine r) {
  auto h = r.release();
  if (!h) return 0;
  if (!c || c->destroyed_ || c->object().destroyed() || !c->object().activeInHierarchy()) {
    log::warn("A step routine cannot start on an inactive or destroyed object");
    h.destroy();
    return 0;
  }
  RoutineId id = nextRoutine_++;
  routines_.push_back({c, id, h, clock.frame, 0});
  resume(routines_.back());
  return id;
}

void World::resume(RoutineSlot& slotRef) {
  RoutineId id = slotRef.id;
  slotRef.running = true;
  Routine::Handle h = slotRef.h;
  h.promise().wait = Routine::Wait::None;
  h.resume();
  // The vector may have grown while the routine ran.
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& s) { return s.id == id; });
  RoutineSlot& slot = *it;
  slot.running = false;
  if (slot.cancelled || h.done()) {
    h.destroy();
    slot.h = {};
    slot.cancelled = true;
    return;
  }
  slot.suspendedFrame = clock.frame;
  if (h.promise().wait == Routine::Wait::Seconds) slot.resumeAt = clock.time + h.promise().seconds;
}

void World::runRoutines() {
  const double now = clock.time + Clock::kDueTolerance;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineSlot& s = routines_[i];
    if (s.cancelled || s.running || !s.h || s.suspendedFrame >= clock.frame) continue;
    auto wait = s.h.promise().wait;
    bool ready = wait == Routine::Wait::Frame || wait == Routine::Wait::None ||
                 (wait == Routine::Wait::Seconds && now >= s.resumeAt);
    if (ready) resume(s);
  }
  compactRoutines();
}

void World::compactRoutines() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s.cancelled && !s.running; }),
                  routines_.end());
}

// A running routine is freed when it next suspends (see resume).
void World::cancel(RoutineSlot& s) {
  s.cancelled = true;
  if (!s.running && s.h) {
    s.h.destroy();
    s.h = {};
  }
}

void World::stopRoutine(Component* c, RoutineId id) {
  for (auto& s : routines_)
    if (s.owner == c && s.id == id && !s.cancelled) cancel(s);
}

void World::stopRoutines(Component* c) {
  for (auto& s : routines_)
    if (s.owner == c && !s.cancelled) cancel(s);
}

size_t World::runningRoutines() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s.cancelled; }));
}

}  // namespace eng
