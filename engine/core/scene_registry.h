#pragma once
// The scenes the game can load, by index and by name, registered before the
// first world is made.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class World;

struct SceneInfo {
  int index;
  std::string name;
  std::function<void(World&)> build;
};

class SceneRegistry {
 public:
  // A second scene with the same index replaces the first.
  static void add(int index, const std::string& name, std::function<void(World&)> build);
  static const std::vector<SceneInfo>& all();
  static const SceneInfo* byIndex(int index);
  static const SceneInfo* byName(const std::string& name);
};

}  // namespace eng
