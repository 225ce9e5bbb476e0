#pragma once
// Questions the headless runner asks of the UI (`tap`, `probe`, `controls`).
//
// A control "responds" when it would take a press: it is active, enabled and
// interactable, and no canvas group above it locks it, lets presses through or
// fades it out. It is "reached" when, besides, a press at its centre would land
// on it: the event system's own hit test at that point finds it, not a panel
// drawn over it (a dialog, the splash, an ad), not a part of a list scrolled out
// of its window, and not empty space. Scripts may press only what a player's
// finger could.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace eng::ui {

// What a press at a responding control's centre would do.
struct ControlReach {
  enum class Kind {
    Reached,    // it lands on the control
    Covered,    // it lands on something drawn over the control: `cover`
    OffScreen,  // the centre is outside the window
    Clipped,    // the centre lies outside the window of the list it is in (scrolled away)
    Missed,     // nothing there takes presses (the control shows no raycast target at its centre)
  };
  Selectable* control = nullptr;
  Kind kind = Kind::Missed;
  GameObject* cover = nullptr;  // the raycast target the press would land on, when Covered
  bool reached() const { return kind == Kind::Reached; }
};

// Every responding control, in draw order (bottom first), with what a press at
// its centre would do; those of lists scrolled out of their windows included.
std::vector<ControlReach> respondingControls(World& world);
// The reached controls, in draw order: what the keyboard focus may move to.
// It costs what the screen shows, not what lists hold beyond their windows.
std::vector<Selectable*> reachableControls(World& world);
// A number that changes whenever what reachableControls gives may change: a
// hash of the place, clip and response to presses of every walked object that
// catches presses or carries a control (art that does neither cannot change
// what a press reaches), of the control each press-catcher hands its presses
// to, of whether each control takes the focus, and of the screen's size. Costs
// one walk of the UI, without hit tests.
uint64_t reachStamp(World& world);
// The names of the reached controls, in draw order.
std::vector<std::string> controlNames(World& world);

// The first reached control (in draw order) named nameOrPath, or matching a
// path "PARENT/CHILD" (deeper paths alike): a control named CHILD with an
// ancestor named PARENT. Null when there is none.
Selectable* findControl(World& world, const std::string& nameOrPath);
// The first reached control so named; failing that, the first responding one
// (covered or out of reach, so that a caller can say why); control is null when
// no responding control is so named.
ControlReach lookUpControl(World& world, const std::string& nameOrPath);

// Whether the object carries a control that responds now (covered or not).
bool responds(World& world, const GameObject& object);

// The centre of an object's rect, in window pixels.
Vec2 windowCentre(World& world, const GameObject& object);

// Whether a press at this window pixel would be the UI's (it lands on a raycast
// target: a control or a blocker), so it would not steer.
bool isOverUi(World& world, Vec2 windowPixel);

// The label an object shows: its own Text, else the first Text among its active
// descendants (depth first). Null when it has none.
const Text* labelOf(const GameObject& object);

}  // namespace eng::ui
