#pragma once
// The art gallery: one screen with every sprite of the game, the text styles
// and each kind of widget, over a strip of world drawing (a textured road
// mesh, turned and tinted sprites in draw order, a colour-graded trail and
// particles). It is how the drawing back ends are checked by eye and by the
// screenshot tests; the game never loads it.
#include "engine/core/world.h"

namespace content {

// Registered under this index and the name "Gallery" (the game's own scenes are 0 and 1).
inline constexpr int kGalleryScene = 90;
inline constexpr const char* kGallerySceneName = "Gallery";

void buildGalleryScene(eng::World& w);

}  // namespace content
