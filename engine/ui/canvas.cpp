/*
 * Each canvas registers with the event system on creation; whether it is a root is worked out from
 * its ancestors at every call, so reparenting needs no bookkeeping.
 */
#include "engine/ui/canvas.h"

#include "engine/ui/event_system.h"

namespace eng::ui {

void Canvas::onCreate() {
  object().isUi = true;
  world().system<EventSystem>().addCanvas(*this);
}

bool Canvas::isRoot() const {
  for (const GameObject* a = object().parent(); a; a = a->parent())
    if (a->get<Canvas>()) return false;
  return true;
}

Canvas* rootCanvasOf(const GameObject& o) {
  Canvas* found = nullptr;
  for (const GameObject* a = &o; a; a = a->parent())
    if (auto* c = a->get<Canvas>()) found = c;
  return found;
}

}  // namespace eng::ui
