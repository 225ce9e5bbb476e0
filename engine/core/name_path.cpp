/*
 * Splits a path at its slashes and matches it against an object from the leaf upwards.
 */
#include "engine/core/name_path.h"

namespace eng {

NamePath::NamePath(const std::string& path) {
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    parts_.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return;
    start = slash + 1;
  }
}

const std::string& NamePath::leaf() const { return parts_.back(); }

bool NamePath::matches(const GameObject& o) const {
  if (o.name != parts_.back()) return false;
  const GameObject* a = o.parent();
  for (size_t i = parts_.size() - 1; i-- > 0;) {
    while (a && a->name != parts_[i]) a = a->parent();
    if (!a) return false;
    a = a->parent();
  }
  return true;
}

}  // namespace eng
