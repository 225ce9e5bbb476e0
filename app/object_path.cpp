#include "app/object_path.h"

#include <vector>

namespace app {
namespace {

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

// Whether the ancestors of o hold parts[0 .. n-2], outermost first.
bool underPath(const eng::GameObject& o, const std::vector<std::string>& parts) {
  const eng::GameObject* a = o.parent();
  for (size_t i = parts.size() - 1; i-- > 0;) {
    while (a && a->name != parts[i]) a = a->parent();
    if (!a) return false;
    a = a->parent();
  }
  return true;
}

}  // namespace

eng::GameObject* findForProbe(const eng::World& world, const std::string& nameOrPath) {
  const std::vector<std::string> parts = split(nameOrPath);
  eng::GameObject* hidden = nullptr;
  for (eng::GameObject* o : world.liveObjects()) {
    if (o->name != parts.back() || !underPath(*o, parts)) continue;
    if (o->activeInHierarchy()) return o;
    if (!hidden) hidden = o;
  }
  return hidden;
}

}  // namespace app
