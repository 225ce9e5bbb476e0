#pragma once
// The 3-2-1 countdown before a paused or continued run drives on again: the
// counter's label shows 3, 2 and 1, a second each; then the run goes on and the
// counter is removed. Both the resume after a pause and the continue use it.
#include <functional>

#include "engine/core/engine.h"

namespace game {

// start() prepares the screen and returns the counter (or null); then() is what
// happens when the count is over, just before the counter goes.
eng::Routine countDown(eng::World& world, std::function<eng::GameObject*()> start, std::function<void()> then);

}  // namespace game
