#pragma once
// Questions the headless runner asks of the UI (`tap`, `probe`, `controls`).
//
// A control "responds" when a press on it would reach it: it is active, enabled
// and interactable, and no canvas group above it locks it, lets presses through
// or fades it out. Whether another panel covers it is not part of that: a tap on
// a covered control lands on the cover, as a finger's would.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace eng::ui {

// The responding controls, in draw order (bottom first).
std::vector<Selectable*> respondingControls(World& world);
// Their object names, in the same order.
std::vector<std::string> controlNames(World& world);

// The first responding control (in draw order) named nameOrPath, or matching a
// path "PARENT/CHILD" (deeper paths alike): a control named CHILD with an
// ancestor named PARENT. Null when there is none.
Selectable* findControl(World& world, const std::string& nameOrPath);

// Whether the object carries a control that responds now.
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
