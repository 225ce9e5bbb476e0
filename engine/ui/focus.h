#pragma once
// Keyboard and gamepad focus: one control of the active screen has the focus,
// drawn as a ring around it. The arrow keys (a gamepad's D-pad and left stick
// arrive as arrows) move it to the nearest control that way, Tab to the next
// control in draw order and Shift+Tab to the one before; Enter or Space (a
// gamepad's A) press it.
//
// Only controls a press could reach take the focus (the runner's own reach
// test: not covered by a dialog, an ad or the splash), so a dialog over a
// screen owns the focus while it is up; and of those only controls that take
// it (not a banner ad: the player was never asked to act on it). So while a
// run counts down to driving on, with its pause button hidden, nothing has the
// focus. When the focused control stops being reachable, the focus moves to
// the screen's main control: the topmost reachable control marked
// `focusFirst`, or else the first reachable one.
//
// While the player steers (the game calls steering() every frame a car is
// driven), the arrows are the car's: they move nothing and no ring is drawn;
// Enter, Space or A press the run's main control (its pause button), if any.
// A press of the pointer hides the ring until the next key.
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class FocusNavigator {
 public:
  explicit FocusNavigator(World& world) : world_(world) {}

  // The control that has the focus, or null (nothing reachable, or steering).
  Selectable* focused() const { return focus_.get(); }
  // Whether the ring is drawn this frame.
  bool ringShown() const { return focus_ && !ringHidden_ && !ringHeld_ && !steeringNow(); }
  // Keeps the ring off the frame while set (a picture of the screen), the focus unchanged.
  void holdRing(bool held) { ringHeld_ = held; }
  // Called by the game every frame the player drives a car.
  void steering() { steeringFrame_ = world_.clock.frame + 1; }
  bool steeringNow() const { return steeringFrame_ >= world_.clock.frame; }

  // Reads this frame's keys: moves the focus or presses the focused control.
  void frame();
  // How many times the reachable controls were worked out (hit tests of every
  // control): once when the UI changes, not every frame. For tests and benchmarks.
  unsigned long long reachWorkedOut() const { return workedOut_; }
  // Draws the ring around the focused control.
  void draw(RenderBackend& backend, const Letterbox& letterbox) const;

 private:
  enum class Move { ToLeft, ToRight, ToUp, ToDown, Next, Previous };
  // The controls that may take the focus, worked out again only when the UI
  // has changed since the last frame (see reachStamp).
  const std::vector<Selectable*>& reachable();
  // The topmost control marked focusFirst, or null.
  static Selectable* markedMainControl(const std::vector<Selectable*>& controls);
  // That, or else the first control.
  static Selectable* mainControl(const std::vector<Selectable*>& controls);
  void keepOnScreen(const std::vector<Selectable*>& controls);
  void move(Move m, const std::vector<Selectable*>& controls);
  void press(Selectable& control);

  World& world_;
  Ref<Selectable> focus_;
  std::vector<Selectable*> reachable_;          // as last worked out
  std::vector<Ref<Selectable>> reachableRefs_;  // the same, to tell when one has gone
  uint64_t stamp_ = 0;                          // reachStamp when they were worked out
  bool known_ = false;
  unsigned long long workedOut_ = 0;
  unsigned long long steeringFrame_ = 0;  // steering until this frame
  bool movedByPlayer_ = false;            // else the focus is the screen's main control
  bool ringHidden_ = false;
  bool ringHeld_ = false;
};

// The control a move from `from` would land on among `controls` (canvas
// centres), or null when there is none that way: the nearest one in line with
// `from` (their rects share some of the span across the direction), failing
// that the nearest within 45 degrees, failing that the nearest in that half.
// dir is a unit axis: (1, 0) right, (0, 1) down (canvas y grows downwards).
Selectable* nearestToward(const std::vector<Selectable*>& controls, const Selectable& from, Vec2 dir);

}  // namespace eng::ui
