#pragma once
// Slider: a value between minValue and maxValue shown by a fill child (its
// right edge at the value) and an optional handle child (centred on it), both
// laid out along the slider's own width. Pressing and dragging set the value;
// a progress bar is a slider with interactable = false.
#include <functional>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class Slider : public Selectable {
 public:
  Slider() {
    pressedTint = {1, 1, 1, 1};
    pressedScale = 1;
    disabledTint = {1, 1, 1, 1};
    disabledGrey = 0;
  }

  Ref<GameObject> fill;    // stretched from the left edge to the value
  Ref<GameObject> handle;  // anchored at the value
  bool wholeNumbers = false;
  std::function<void(float)> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // 0..1 between min and max (0 when the range is empty).
  float normalizedValue() const;

  // Clamps to the range (and rounds with wholeNumbers); onValueChanged runs
  // when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // Sets the range and clamps the value into it (max below min is raised to min).
  void setRange(float minValue, float maxValue);
  // Moves the fill and handle to the value (done by every change; call it after
  // replacing them).
  void updateVisuals();

  void pointerDown(const PointerEvent& e) override { dragTo(e); }
  void drag(const PointerEvent& e) override { dragTo(e); }

 private:
  void dragTo(const PointerEvent& e);
  float clampValue(float v) const;
  float value_ = 0, min_ = 0, max_ = 1;
};

}  // namespace eng::ui
