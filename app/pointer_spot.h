#pragma once
// Where `hold left` / `hold right` put the pointer: a point on that half of the
// window that no control covers, so the press steers instead of pressing a button.
#include <optional>

#include "app/script.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace app {

// The point of a grid over the half, nearest the half's centre, that nothing
// of the UI covers. When panels cover the whole half (a modal dialog), the
// nearest point on no control: the press then lands on the panel, as a
// finger's would. nullopt when controls cover every point.
std::optional<eng::Vec2> freePointerSpot(eng::World& world, script::Side side);

}  // namespace app
