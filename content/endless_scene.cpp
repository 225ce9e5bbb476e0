#include "content/endless_scene.h"

namespace content {

void buildEndlessScene(eng::World& w) {
  EndlessWorld world = buildEndlessWorld(w);
  buildEndlessUi(w, world);
}

}  // namespace content
