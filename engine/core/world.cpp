/*
 * Drives a world through its frames and its teardown, and passes named calls and routines on to
 * their runners. Within a frame the hooks may create, destroy or schedule freely: the lists are
 * walked by index, and destroyed components stay allocated until freeDestroyed, after the last
 * hook pass. A component must have been started before it gets per-frame or GUI hooks.
 */
#include "engine/core/world.h"

#ifdef __GNUG__
#include <cxxabi.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {
World* gCurrent = nullptr;
}  // namespace

World::World() { gCurrent = this; }

// The order matters: routine frames and named calls go while the objects they may refer to still
// exist, then the objects get their end hooks while the systems are still there to be used.
World::~World() {
  gCurrent = this;
  routines_.clear();
  calls_.clear();
  for (auto* root : roots()) destroy(root);
  freeDestroyed();
  objects_.clear();
  components_.clear();
  updaters_.clear();
  guiComponents_.clear();
  unstarted_.clear();
  for (auto& s : systems_) {
    System* gone = s.get();
    s.reset();
    // Cleared once the system is gone, so that a later system's destructor looking it up gets null
    // and not a dangling pointer.
    std::replace(bySlot_.begin(), bySlot_.end(), gone, static_cast<System*>(nullptr));
  }
  systems_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

World* World::current() { return gCurrent; }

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
    calls_.runDue(clock.time);
    routines_.runDue();
  }
  tweens.advance(clock.deltaTime);
  forEachSystem(&System::render);
  {
    // The count is fixed first, so a component added by an onGui waits for the next frame.
    size_t n = guiComponents_.size();
    for (size_t i = 0; i < n; ++i)
      if (guiComponents_[i]->started_ && guiComponents_[i]->isActiveAndEnabled()) guiComponents_[i]->onGui();
  }
  freeDestroyed();
  routines_.compact();
  forEachSystem(&System::endFrame);
  if (pendingScene_) performSceneLoad();
  input.beginFrame();
}

namespace {

// "eng::RenderSystem" rather than the compiler's mangled name.
std::string readable(const char* type) {
#ifdef __GNUG__
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type, nullptr, nullptr, &status), std::free);
  if (status == 0 && name) return name.get();
#endif
  return type;
}

}  // namespace

size_t World::nextSystemSlot() {
  // Shared by all worlds; atomic, so two kinds first looked up on different threads still get
  // different numbers.
  static std::atomic<size_t> next{0};
  return next++;
}

void World::missingSystem(const char* type) {
  throw std::logic_error("the world has no " + readable(type) + ": it is added at start-up with its set-up values");
}

void World::alreadyAdded(const char* type) { throw std::logic_error("the world already has a " + readable(type)); }

// By index: a system may be created while another one runs (the first canvas made
// by a trigger contact), which would invalidate iterators.
void World::forEachSystem(void (System::*phase)()) {
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*phase)();
}

void World::runStarts() {
  // Most frames nothing wakes: the components of panels never shown wait here unlooked at.
  if (!startsDue_) return;
  // Cleared before the hooks run, because one that attaches or wakes a component sets it again for
  // the next frame. With three waiting, a fourth attached by an onStart lies past n and has its
  // turn then.
  startsDue_ = false;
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

// ---- named calls and routines ----

void World::scheduleCall(Component* c, const std::string& name, double delay, double interval,
                         std::function<void()> fn) {
  if (!c || c->destroyed_ || c->object().destroyed()) return;
  // A negative delay counts as none: at time 12, a delay of 0.5 is due at 12.5 and one of -3 at
  // 12.
  calls_.schedule(c, name, clock.time + std::max(0.0, delay), interval, std::move(fn));
}

void World::cancelCalls(Component* c, const std::string* name) { calls_.cancel(c, name); }

bool World::hasCall(const Component* c, const std::string& name) const { return calls_.has(c, name); }

RoutineId World::startRoutine(Component* c, Routine r) {
  // From here the frame belongs to this function, so each way out must destroy it or give it to
  // the runner. A result of 0 means nothing was started.
  auto h = r.release();
  if (!h) return 0;
  if (!c || c->destroyed_ || c->object().destroyed() || !c->object().activeInHierarchy()) {
    log::warn("A step routine cannot start on an inactive or destroyed object");
    h.destroy();
    return 0;
  }
  return routines_.start(c, h);
}

void World::stopRoutine(Component* c, RoutineId id) { routines_.stop(c, id); }

void World::stopRoutines(Component* c) { routines_.stopAll(c); }

size_t World::runningRoutines() const { return routines_.running(); }

}  // namespace eng
