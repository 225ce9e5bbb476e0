#pragma once
// Object paths as tools address them: a plain name, or "PARENT/CHILD" (deeper
// paths alike) meaning an object named CHILD with an ancestor named PARENT,
// the ancestors in that order, outermost first.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class NamePath {
 public:
  explicit NamePath(const std::string& path);
  bool matches(const GameObject& o) const;
  // The name the object itself must have (the last part).
  const std::string& leaf() const;

 private:
  std::vector<std::string> parts_;
};

}  // namespace eng
