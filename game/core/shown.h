#pragma once
// Showing and hiding objects that may be absent, as every screen does.
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

// Shows or hides the object, when it is there.
inline void setShown(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (auto* p = o.get()) p->setActive(shown);
}
// Whether the object is there and on screen: it and every parent are active.
inline bool isShown(const eng::Ref<eng::GameObject>& o) {
  auto* p = o.get();
  return p && p->activeInHierarchy();
}

}  // namespace game
