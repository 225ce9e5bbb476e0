/*
 * Keeps the started coroutines in slots and resumes each when its recorded wait is over. start
 * runs a routine at once through resume, and runDue does the same for waiting ones every frame. A
 * routine may start or stop others while it runs, so slots are marked cancelled first and erased
 * later by compact.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

namespace eng {

RoutineId RoutineRunner::start(Component* owner, Routine::Handle h) {
  RoutineId id = nextRoutine_++;
  routines_.push_back({owner, id, h, clock_.frame, 0});
  resume(routines_.back());
  return id;
}

void RoutineRunner::resume(Slot& slotRef) {
  RoutineId id = slotRef.id;
  slotRef.running = true;
  // Copied out because the slot reference may dangle once the routine runs.
  Routine::Handle h = slotRef.h;
  h.promise().wait = Routine::Wait::None;
  h.resume();
  // The vector may have grown while the routine ran.
  auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& s) { return s.id == id; });
  Slot& slot = *it;
  slot.running = false;
  // Covers a routine that ended as well as one stopped during its own run, whose frame could not
  // be destroyed while executing.
  if (slot.cancelled || h.done()) {
    h.destroy();
    slot.h = {};
    slot.cancelled = true;
    return;
  }
  slot.suspendedFrame = clock_.frame;
  // A wait of 2 seconds begun at time 5 is due at 7.
  if (h.promise().wait == Routine::Wait::Seconds) slot.resumeAt = clock_.time + h.promise().seconds;
}

void RoutineRunner::runDue() {
  const double now = clock_.time + Clock::kDueTolerance;
  // Routines started during this pass land past n and are not visited; indexing survives the
  // vector growing.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Slot& s = routines_[i];
    if (s.cancelled || s.running || !s.h || s.suspendedFrame >= clock_.frame) continue;
    auto wait = s.h.promise().wait;
    bool ready = wait == Routine::Wait::Frame || wait == Routine::Wait::None ||
                 (wait == Routine::Wait::Seconds && now >= s.resumeAt);
    if (ready) resume(s);
  }
  compact();
}

void RoutineRunner::compact() {
  // A running slot must stay, since resume looks it up by id afterwards.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s.cancelled && !s.running; }),
                  routines_.end());
}

// A running routine is freed when it next suspends (see resume).
void RoutineRunner::cancel(Slot& s) {
  s.cancelled = true;
  if (!s.running && s.h) {
    s.h.destroy();
    s.h = {};
  }
}

void RoutineRunner::stop(const Component* owner, RoutineId id) {
  for (auto& s : routines_)
    if (s.owner == owner && s.id == id && !s.cancelled) cancel(s);
}

void RoutineRunner::stopAll(const Component* owner) {
  for (auto& s : routines_)
    if (s.owner == owner && !s.cancelled) cancel(s);
}

size_t RoutineRunner::running() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s.cancelled; }));
}

void RoutineRunner::clear() {
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
}

}  // namespace eng
