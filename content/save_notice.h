#pragma once
// The strip that tells the player progress cannot be saved: across the top of
// the screen, above every canvas, ads included.
#include "engine/core/engine.h"

namespace content {

inline constexpr int kSaveNoticeOrder = 1100;  // above the ad overlays

eng::GameObject& buildSaveNotice(eng::World& w);

}  // namespace content
