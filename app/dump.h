#pragma once
// The runner's `dump`: one JSON object describing the running game: frame,
// clock, scene, tags, objects, the addresses opened and the shares made, the
// balance and best score, and the game's own members: the score, the pause and
// the car of the scene on show (a scene without them: 0, false and null), and
// in the level scene the level number and its progress bar.
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace app {

nlohmann::json dumpState(eng::World& world);

}  // namespace app
