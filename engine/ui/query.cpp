#include "engine/ui/query.h"

#include "engine/ui/event_system.h"
#include "engine/ui/walk.h"

namespace eng::ui {
namespace {

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// Whether the ancestors of o hold parts[0 .. n-2] in that order, outermost first.
bool underPath(const GameObject& o, const std::vector<std::string>& parts) {
  const GameObject* a = o.parent();
  for (size_t i = parts.size() - 1; i-- > 0;) {
    while (a && a->name != parts[i]) a = a->parent();
    if (!a) return false;
    a = a->parent();
  }
  return true;
}

}  // namespace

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
  auto parts = split(nameOrPath);
  for (auto* c : respondingControls(world))
    if (c->object().name == parts.back() && underPath(c->object(), parts)) return c;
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
