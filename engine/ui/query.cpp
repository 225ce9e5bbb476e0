#include "engine/ui/query.h"

#include "engine/core/name_path.h"
#include "engine/ui/event_system.h"
#include "engine/ui/walk.h"

namespace eng::ui {

std::vector<Selectable*> respondingControls(World& world) {
  std::vector<Selectable*> out;
  auto* events = world.findSystem<EventSystem>();
  if (!events) return out;
  walkUi(events->rootCanvases(), {}, [&](const UiNode& n) {
    if (auto* control = n.object->get<Selectable>(); control && responds(*control, n)) out.push_back(control);
  });
  return out;
}

std::vector<std::string> controlNames(World& world) {
  std::vector<std::string> names;
  for (auto* c : respondingControls(world)) names.push_back(c->object().name);
  return names;
}

Selectable* findControl(World& world, const std::string& nameOrPath) {
  const NamePath path(nameOrPath);
  for (auto* c : respondingControls(world))
    if (path.matches(c->object())) return c;
  return nullptr;
}

bool responds(World& world, const GameObject& object) {
  for (auto* c : respondingControls(world))
    if (&c->object() == &object) return true;
  return false;
}

Vec2 windowCentre(World& world, const GameObject& object) {
  Vec2 canvas = layoutOf(object).canvasCenter();
  return windowLetterbox(world.input).canvasToScreen(canvas);
}

bool isOverUi(World& world, Vec2 windowPixel) {
  auto* events = world.findSystem<EventSystem>();
  return events && events->raycast(windowPixel) != nullptr;
}

const Text* labelOf(const GameObject& object) { return object.getInChildren<Text>(); }

}  // namespace eng::ui
