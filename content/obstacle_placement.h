#pragma once
// The obstacle generator's placement table: which stone or road block goes to
// which spawn point of the road head (P0 left, P1 right, P2 centre, P3 left
// ahead, P4 right ahead), and where the row's coin goes.
#include "game/endless/placement_table.h"

namespace content {

const game::PlacementTable& obstaclePlacement();

}  // namespace content
