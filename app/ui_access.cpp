/*
 * Answers the runner's questions about the UI by passing names and pixels to the UI module and
 * turning what comes back into points, flags or readable reasons. A tap uses two of these in
 * order: tapSpot() before the press picks the point and the control, and pressBelongsTo() after
 * the press frame checks that this control got it.
 */
#include "app/ui_access.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/query.h"
#include "engine/ui/selectable.h"

namespace app::ui {

std::optional<eng::Vec2> controlCentre(eng::World& world, const std::string& nameOrPath) {
  eng::ui::Selectable* control = eng::ui::findControl(world, nameOrPath);
  if (!control) return std::nullopt;
  return eng::ui::windowCentre(world, control->object());
}

namespace {

// An object as a script would address it: its path below its root canvas.
std::string pathBelowCanvas(const eng::GameObject& object) {
  // The walk up stops short of the root canvas, so a Play button in a Panel on that canvas gives
  // "Panel/Play". Without a canvas the path starts at the topmost parent.
  const eng::ui::Canvas* canvas = eng::ui::rootCanvasOf(object);
  const eng::GameObject* top = canvas ? &canvas->object() : nullptr;
  std::string path = object.name;
  for (const eng::GameObject* o = object.parent(); o && o != top; o = o->parent()) path = o->name + "/" + path;
  return path;
}

}  // namespace

// Each refusal carries its own wording, which the runner puts after the tap's name in its error.
TapSpot tapSpot(eng::World& world, const std::string& nameOrPath) {
  using Kind = eng::ui::ControlReach::Kind;
  const eng::ui::ControlReach c = eng::ui::lookUpControl(world, nameOrPath);
  if (!c.control) return {std::nullopt, {}, "no active control so named"};
  switch (c.kind) {
    case Kind::Reached:
      return {eng::ui::windowCentre(world, c.control->object()), c.control->object().ref(), {}};
    case Kind::Covered:
      return {std::nullopt, {}, "covered by " + pathBelowCanvas(*c.cover)};
    case Kind::OffScreen:
      return {std::nullopt, {}, "its centre is off the screen"};
    case Kind::Clipped:
      return {std::nullopt, {}, "its centre is scrolled out of its list's window"};
    case Kind::Missed:
      break;
  }
  return {std::nullopt, {}, "a press at its centre lands on nothing that takes presses"};
}

bool pressBelongsTo(eng::World& world, const eng::GameObject* control, eng::Vec2 pixel, std::string* why) {
  auto* events = world.findSystem<eng::ui::EventSystem>();
  // The control must be non-null as well, or a lost control would match an event system that has
  // nothing selected.
  if (events && control && events->selected() == control) return true;
  // The raycast only words the reason; whatever it hits, the answer is already false.
  eng::GameObject* target = events ? events->raycast(pixel) : nullptr;
  if (why)
    *why = target ? "covered by " + pathBelowCanvas(*target) + " when the press came"
                  : "the press landed on nothing that takes presses";
  return false;
}

std::vector<std::string> controlNames(eng::World& world) { return eng::ui::controlNames(world); }

bool overUi(eng::World& world, eng::Vec2 pixel) { return eng::ui::isOverUi(world, pixel); }

bool onControl(eng::World& world, eng::Vec2 pixel) {
  auto* events = world.findSystem<eng::ui::EventSystem>();
  // A world without an event system has no control to hit, so the answer is false.
  return events && events->controlAt(pixel) != nullptr;
}

std::optional<std::string> textOf(const eng::GameObject& object) {
  // A label with empty text gives an empty string; nullopt means there is no label at all.
  if (const eng::ui::Text* label = eng::ui::labelOf(object)) return label->text;
  return std::nullopt;
}

bool isInteractable(const eng::GameObject& object) {
  const auto* control = object.get<eng::ui::Selectable>();
  if (!control || !control->interactable) return false;
  // A canvas group that is not interactable locks every control under it; a
  // disabled group has no say, as for presses.
  for (const eng::GameObject* o = &object; o; o = o->parent())
    for (const auto* group : o->getAll<eng::ui::CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

}  // namespace app::ui
