#pragma once
// Step routines: coroutines a component starts, resumed by the frame once their
// wait (a frame or some seconds of game time) is over.
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/routine.h"

namespace eng {

class Component;
using RoutineId = unsigned long long;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
  ~RoutineRunner() { clear(); }
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine to its first wait (it may finish there and then).
  RoutineId start(Component* owner, Routine::Handle h);
  void stop(const Component* owner, RoutineId id);
  void stopAll(const Component* owner);
  size_t running() const;
  // Frees every routine at once (the world is going).
  void clear();

  // Resumes the routines whose waits are over, each at most once a frame.
  void runDue();
  // Drops finished and stopped routines.
  void compact();

 private:
  struct Slot {
    Component* owner;
    RoutineId id;
    Routine::Handle h;
    unsigned long long suspendedFrame;
    double resumeAt;
    bool running = false, cancelled = false;
  };
  void resume(Slot& slot);
  void cancel(Slot& slot);

  const Clock& clock_;
  std::vector<Slot> routines_;
  RoutineId nextRoutine_ = 1;
};

}  // namespace eng
