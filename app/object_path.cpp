/*
 * Scans the live objects once, stopping at the first active match and keeping the first hidden one
 * as the fallback.
 */
#include "app/object_path.h"

#include "engine/core/name_path.h"

namespace app {

eng::GameObject* findForProbe(const eng::World& world, const std::string& nameOrPath) {
  const eng::NamePath path(nameOrPath);
  eng::GameObject* hidden = nullptr;
  for (eng::GameObject* o : world.liveObjects()) {
    if (!path.matches(*o)) continue;
    if (o->activeInHierarchy()) return o;
    if (!hidden) hidden = o;
  }
  return hidden;
}

}  // namespace app
