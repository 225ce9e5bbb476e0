#pragma once
// The World runs frames: it owns the scene objects and their hooks, the clock,
// named calls (TimedCalls), step routines (RoutineRunner), tweens, scene loading
// (scenes come from the SceneRegistry) and the systems (physics, UI, render,
// audio) that plug into the frame order.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/routine_runner.h"
#include "engine/core/scene_registry.h"
#include "engine/core/timed_calls.h"
#include "engine/core/tween.h"

namespace eng {

// A piece of the runtime with its own place in the frame (the steps of
// World::frame, below).
class System {
 public:
  virtual ~System() = default;
  virtual void platformEvents() {}  // 2: hand platform events to the main thread (the clock has advanced)
  virtual void contacts() {}        // 4: trigger contacts
  virtual void uiEvents() {}        // 5: UI event system, before the per-frame hooks
  virtual void render() {}          // 8: draw
  virtual void endFrame() {}        // 9: after objects are freed and before a scene load
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running (the most recently made one otherwise).
  static World* current();

  Clock clock;
  Input input;
  Tweens tweens;

  // Objects.
  GameObject& create(const std::string& name = "GameObject", GameObject* parent = nullptr);
  // Builds a template; with a position and rotation the root is placed there in
  // world space, else it keeps the template's own local transform under parent.
  GameObject* instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject* instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  GameObject* instantiate(const std::string& path, GameObject* parent = nullptr);
  void destroy(GameObject* o);
  void destroy(Component* c);
  void keepAcrossLoads(GameObject* o);
  // The first active object so named, in creation order.
  GameObject* find(const std::string& name) const;
  std::vector<GameObject*> liveObjects() const;
  std::vector<GameObject*> roots() const;
  // Changes whenever what roots() gives may change: a root made, destroyed,
  // given a parent or left without one.
  uint64_t rootsVersion() const { return rootsVersion_; }
  size_t liveCount() const;
  std::map<std::string, int> tagCounts() const;

  // Runs a builder with hooks held until the whole tree exists.
  GameObject* build(const std::function<GameObject*(World&)>& builder);

  // Scenes.
  static void registerScene(int index, const std::string& name, std::function<void(World&)> build);
  static const std::vector<SceneInfo>& scenes();
  void loadScene(int index);
  void loadScene(const std::string& name);
  // Loads a scene now (start-up and tests); the normal path is loadScene + frame end.
  void loadSceneNow(int index);
  int activeSceneIndex() const { return activeScene_; }
  std::string activeSceneName() const;

  // One frame of realDt seconds of real time. The input of the frame has been
  // read before the call (by the window or the runner). The steps, in order:
  //  1. The clock moves to the frame's time: realDt scaled by timeScale.
  //  2. Platform events (ads answers, web replies, icon loads) reach their handlers
  //     (System::platformEvents).
  //  3. First-run hooks (onStart) of the components not yet started, in creation order.
  //  4. Trigger contacts (System::contacts): each pair that begins to overlap reports
  //     once to every component of both objects.
  //  5. The UI event system (presses and releases on controls fire here;
  //     System::uiEvents), then the per-frame hooks (onUpdate), in creation order.
  //  6. Unless the clock is stopped (timeScale 0): the named calls that are due, in
  //     due order, then the step routines whose waits are over.
  //  7. Tweens advance by the frame's game time.
  //  8. Drawing (System::render), then the GUI pass (onGui) of started components.
  //  9. End of frame: destroyed objects are freed and finished routines dropped;
  //     System::endFrame; a requested scene load happens (its first-run hooks come
  //     next frame); the input's per-frame presses and releases are cleared.
  //
  // Platform events (ads answers, downloads) reach their handlers first in the
  // frame, before any first-run hook, contact, UI event, per-frame hook, named
  // call or routine of that frame. They are handed over just after the clock has
  // moved to the frame's time, never before it, and nothing but the clock can
  // tell those two apart. That order matters twice: a wait or named call that a
  // handler starts counts from the frame's own time and so resumes no earlier
  // than the next frame, like one started anywhere else in the frame (a coin
  // count-up pays one coin on its first frame, not two); and a network that
  // answers by the game's real time hands its answer over in the very frame
  // whose time reaches it, not one frame later.
  void frame(double realDt);
  static constexpr double kHeadlessFramesPerSecond = 60.0;
  static constexpr double kHeadlessStep = 1.0 / kHeadlessFramesPerSecond;

  // Systems, created on first use. One that is made with set-up values (the
  // render system with the canvas size) is added with them once, at start-up,
  // before anything uses it; asking for it before that is a std::logic_error.
  template <class S>
  S& system() {
    if (S* s = findSystem<S>()) return *s;
    if constexpr (std::is_constructible_v<S, World&>)
      return addSystem<S>();
    else
      missingSystem(typeid(S).name());
  }
  template <class S, class... Args>
  S& addSystem(Args&&... setUp) {
    const size_t slot = systemSlot<S>();
    if (findSystem<S>()) alreadyAdded(typeid(S).name());
    auto s = std::make_unique<S>(*this, std::forward<Args>(setUp)...);
    S& ref = *s;
    if (bySlot_.size() <= slot) bySlot_.resize(slot + 1);
    bySlot_[slot] = s.get();
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    const size_t slot = systemSlot<S>();
    return slot < bySlot_.size() ? static_cast<S*>(bySlot_[slot]) : nullptr;
  }

  // Where a UI object sits in the world (set by the UI module).
  std::function<Vec3(const GameObject&)> uiWorldPoint;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Named calls and routines (Component forwards here).
  void scheduleCall(Component* c, const std::string& name, double delay, double interval, std::function<void()> fn);
  void cancelCalls(Component* c, const std::string* name);
  bool hasCall(const Component* c, const std::string& name) const;
  size_t pendingCalls() const { return calls_.size(); }
  RoutineId startRoutine(Component* c, Routine r);
  void stopRoutine(Component* c, RoutineId id);
  void stopRoutines(Component* c);
  size_t runningRoutines() const;

  // Internal: object and component bookkeeping.
  void attached(Component* c);
  void activationChanged(GameObject& o, bool wasActive);
  void componentEnabledChanged(Component& c);
  void rootsChanged() { ++rootsVersion_; }

 private:
  // A number of its own for each kind of system, the same in every world: its
  // place in bySlot_. Systems are looked up many times a frame, so by index
  // rather than by comparing type names.
  static size_t nextSystemSlot();
  template <class S>
  static size_t systemSlot() {
    static const size_t slot = nextSystemSlot();
    return slot;
  }
  [[noreturn]] static void missingSystem(const char* type);
  [[noreturn]] static void alreadyAdded(const char* type);
  void forEachSystem(void (System::*phase)());
  void runStarts();
  void runUpdates();
  void freeDestroyed();
  static void eraseGone(std::vector<Component*>& list, const std::vector<Component*>& gone);
  void performSceneLoad();
  void runCreateHooks(GameObject& root);
  void enableTree(GameObject& o);
  void disableTree(GameObject& o);
  void wake(Component& c);  // "created" if not yet, then "enabled" if on
  void callEnable(Component& c);
  void callDisable(Component& c);
  void callEndHooks(Component& c);  // "disabled" and "destroyed", as owed
  void retire(Component* c);
  void markDestroyed(Component& c);  // sets its flag and its object's count of trigger hearers

  std::vector<std::shared_ptr<GameObject>> objects_;  // every object, creation order
  std::vector<Component*> components_;                // creation order
  std::vector<Component*> updaters_;                  // those with a per-frame hook, creation order
  std::vector<Component*> guiComponents_;             // those with a GUI-pass hook
  std::vector<Component*> unstarted_;                 // not yet first run
  // Something may have become ready for its first run since unstarted_ was
  // last looked through: a component came, was created, woke or was enabled.
  bool startsDue_ = false;
  std::vector<GameObject*> pendingFree_;
  std::vector<Component*> pendingComponents_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> bySlot_;  // each system at its kind's slot, null where none was added
  TimedCalls calls_;
  RoutineRunner routines_{clock};
  int building_ = 0;
  std::vector<GameObject*> built_;
  std::optional<int> pendingScene_;
  int activeScene_ = -1;
  unsigned long long nextOrder_ = 1;
  uint64_t rootsVersion_ = 0;
  bool quitRequested_ = false;
};

}  // namespace eng
