#pragma once
// What the runner asks of the UI: controls by name, their place on screen,
// their texts. A thin layer over the UI module's queries, so that the runner's
// commands read the same whatever shape the widgets take.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace app::ui {

// The centre, in window pixels, of the first control named nameOrPath (a name
// or PARENT/CHILD) that a press would reach now, or nullopt.
std::optional<eng::Vec2> controlCentre(eng::World& world, const std::string& nameOrPath);
// Where a `tap` of nameOrPath would press: the centre of the first control so
// named that a press there would reach, or why there is none (no such active
// control; covered, naming the cover; off screen).
struct TapSpot {
  std::optional<eng::Vec2> at;
  eng::Ref<eng::GameObject> control;  // the control pressed there, when at is set
  std::string whyNot;                 // set when at is empty
};
TapSpot tapSpot(eng::World& world, const std::string& nameOrPath);
// Whether the press now held belongs to this control (a tap checks, after the
// frame of its press, that something shown in that frame took no press meant
// for it); otherwise, in *why, what the press landed on.
bool pressBelongsTo(eng::World& world, const eng::GameObject* control, eng::Vec2 pixel, std::string* why);
// Names of the controls a press would reach now, in draw order.
std::vector<std::string> controlNames(eng::World& world);
// Whether a press at this window pixel would be the UI's (a control or a
// panel that blocks presses), and so would not steer.
bool overUi(eng::World& world, eng::Vec2 pixel);
// Whether a press at this window pixel would belong to a control (responding or not).
bool onControl(eng::World& world, eng::Vec2 pixel);
// The text an object shows (its label), or nullopt when it has none.
std::optional<std::string> textOf(const eng::GameObject& object);
// Whether the object is a control that takes presses when shown: its
// interactable flag is set and no canvas group above it locks it. Independent
// of whether it is active now (probe reports that apart).
bool isInteractable(const eng::GameObject& object);

}  // namespace app::ui
