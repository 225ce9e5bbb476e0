#pragma once
// Finding scene objects by the names the runner's `probe` takes: a plain name,
// or a path PARENT/CHILD (deeper paths A/B/C alike), read as the UI reads the
// paths of `tap`: an object named CHILD with an ancestor named PARENT.
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace app {

// The object `probe` reports on: the first active match in creation order, or,
// when every match is hidden, the first match, so that a hidden control still
// reads as existing. Null when nothing matches.
eng::GameObject* findForProbe(const eng::World& world, const std::string& nameOrPath);

}  // namespace app
