#include "engine/ui/selectable.h"

namespace eng::ui {

void Button::pointerUp(const PointerEvent&, bool over) {
  if (!over || !onClick) return;
  // The handler may replace onClick (or destroy this button): run a copy.
  auto handler = onClick;
  handler();
}

}  // namespace eng::ui
