/*
 * Holds the scene list that lookups scan in order of registration. The pointers returned by
 * byIndex and byName hold until the next add, which may move the entries.
 */
#include "engine/core/scene_registry.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<SceneInfo>& registry() {
  // Built on first use, so add also works from static initialisers in other source files.
  static std::vector<SceneInfo> s;
  return s;
}
}  // namespace

void SceneRegistry::add(int index, const std::string& name, std::function<void(World&)> build) {
  auto& reg = registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(), [&](auto& s) { return s.index == index; }), reg.end());
  reg.push_back({index, name, std::move(build)});
}

const std::vector<SceneInfo>& SceneRegistry::all() { return registry(); }

const SceneInfo* SceneRegistry::byIndex(int index) {
  for (auto& s : registry())
    if (s.index == index) return &s;
  return nullptr;
}

const SceneInfo* SceneRegistry::byName(const std::string& name) {
  for (auto& s : registry())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace eng
