#include "engine/ui/query.h"

#include "engine/core/name_path.h"
#include "engine/ui/event_system.h"
#include "engine/ui/walk.h"

namespace eng::ui {
namespace {

ControlReach reachOf(World& world, EventSystem& events, Selectable& control, const Rect& clip) {
  ControlReach r{&control};
  const Vec2 at = windowCentre(world, control.object());
  const Input& in = world.input;
  if (!(at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(in.screenWidth) &&
        at.y <= static_cast<float>(in.screenHeight))) {
    r.kind = ControlReach::Kind::OffScreen;
    return r;
  }
  if (!clip.contains(layoutOf(control.object()).canvasCenter())) {
    r.kind = ControlReach::Kind::Clipped;
    return r;
  }
  // The very test a real press runs, so that scripts and players never disagree.
  EventSystem::Hit hit = events.hitAt(at);
  if (hit.control == &control && hit.controlResponds)
    r.kind = ControlReach::Kind::Reached;
  else if (hit.target)
    r = {&control, ControlReach::Kind::Covered, hit.target};
  else
    r.kind = ControlReach::Kind::Missed;
  return r;
}

}  // namespace

namespace {

// Every responding control that `keep` accepts, with what a press at its centre would do.
template <class Keep>
std::vector<ControlReach> respondingControlsWhere(World& world, Keep keep) {
  std::vector<ControlReach> out;
  auto* events = world.findSystem<EventSystem>();
  if (!events) return out;
  std::vector<std::pair<Selectable*, Rect>> found;  // with the list window each is seen through
  walkUi(events->rootCanvases(), {}, [&](const UiNode& n) {
    if (auto* control = n.object->get<Selectable>(); control && keep(*control) && responds(*control, n))
      found.push_back({control, n.clip});
  });
  // Hit tests walk the UI themselves: run them once this walk is over.
  for (auto& [control, clip] : found) out.push_back(reachOf(world, *events, *control, clip));
  return out;
}

}  // namespace

std::vector<ControlReach> respondingControls(World& world) {
  return respondingControlsWhere(world, [](const Selectable&) { return true; });
}

std::vector<std::string> controlNames(World& world) {
  std::vector<std::string> names;
  for (const ControlReach& c : respondingControls(world))
    if (c.reached()) names.push_back(c.control->object().name);
  return names;
}

ControlReach lookUpControl(World& world, const std::string& nameOrPath) {
  const NamePath path(nameOrPath);
  ControlReach unreached;
  // Only the controls so named are hit-tested.
  auto named = [&](const Selectable& control) { return path.matches(control.object()); };
  for (const ControlReach& c : respondingControlsWhere(world, named)) {
    if (c.reached()) return c;
    if (!unreached.control) unreached = c;
  }
  return unreached;
}

Selectable* findControl(World& world, const std::string& nameOrPath) {
  ControlReach c = lookUpControl(world, nameOrPath);
  return c.reached() ? c.control : nullptr;
}

bool responds(World& world, const GameObject& object) {
  return !respondingControlsWhere(world, [&](const Selectable& control) {
            return &control.object() == &object;
          }).empty();
}

Vec2 windowCentre(World& world, const GameObject& object) {
  Vec2 canvas = layoutOf(object).canvasCenter();
  return windowLetterbox(world).canvasToScreen(canvas);
}

bool isOverUi(World& world, Vec2 windowPixel) {
  auto* events = world.findSystem<EventSystem>();
  return events && events->raycast(windowPixel) != nullptr;
}

const Text* labelOf(const GameObject& object) { return object.getInChildren<Text>(); }

}  // namespace eng::ui
