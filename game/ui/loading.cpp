/*
 * Turns its object at a speed set by GUI passes, not elapsed time.
 */
#include "game/ui/loading.h"

namespace game {

void Loading::onGui() { object().rotateZ(kSpin * static_cast<float>(eng::Clock::kFixedStep)); }

}  // namespace game
