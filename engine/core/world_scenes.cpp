// The world's scene loading: a requested scene replaces every object not kept
// across loads at the end of the frame.
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

void World::registerScene(int index, const std::string& name, std::function<void(World&)> build) {
  SceneRegistry::add(index, name, std::move(build));
}

const std::vector<SceneInfo>& World::scenes() { return SceneRegistry::all(); }

// Only noted here; the last request in a frame wins, and frame carries it out at its end.
void World::loadScene(int index) { pendingScene_ = index; }

void World::loadScene(const std::string& name) {
  if (const SceneInfo* s = SceneRegistry::byName(name)) {
    pendingScene_ = s->index;
    return;
  }
  log::warn("No scene named \"", name, "\"");
}

std::string World::activeSceneName() const {
  const SceneInfo* s = SceneRegistry::byIndex(activeScene_);
  return s ? s->name : std::string();
}

void World::loadSceneNow(int index) {
  pendingScene_ = index;
  performSceneLoad();
}

void World::performSceneLoad() {
  int index = *pendingScene_;
  // Cleared before building, so a load requested by the new scene's own hooks stays pending for
  // the end of the next frame.
  pendingScene_.reset();
  const SceneInfo* info = SceneRegistry::byIndex(index);
  if (!info) {
    log::warn("No scene with index ", index);
    return;
  }
  for (auto* r : roots())
    if (!r->persistent_) destroy(r);
  // Old objects run their end hooks and go before the new scene is built.
  freeDestroyed();
  activeScene_ = index;
  auto buildScene = info->build;
  // The whole scene is one build, so hooks find every object in place.
  build([&](World& w) {
    buildScene(w);
    return nullptr;
  });
}

}  // namespace eng
