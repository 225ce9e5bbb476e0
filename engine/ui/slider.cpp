/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle. Dragging and
 * setRange go through setValue, which leaves clamping and visuals to setValueWithoutNotify. The
 * handler therefore runs after both are up to date.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace eng::ui {

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

float Slider::clampValue(float v) const {
  // NaN would pass through std::clamp unchanged.
  if (std::isnan(v)) v = min_;
  v = std::clamp(v, min_, max_);
  // Rounding can leave the range: with a maximum of 2.5, 2.5 rounds to 3 and is clamped back.
  if (wholeNumbers) v = std::clamp(std::round(v), min_, max_);
  return v;
}

void Slider::setValue(float v) {
  float old = value_;
  setValueWithoutNotify(v);
  if (value_ != old && onValueChanged) {
    // Calling a copy lets the handler replace onValueChanged while it runs.
    auto handler = onValueChanged;
    handler(value_);
  }
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setRange(float minValue, float maxValue) {
  min_ = minValue;
  max_ = std::max(minValue, maxValue);
  setValue(value_);
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  if (auto* f = fill.get()) {
    if (auto* rt = f->get<RectTransform>()) {
      rt->anchorMin = {0, rt->anchorMin.y};
      rt->anchorMax = {t, rt->anchorMax.y};
    }
  }
  if (auto* h = handle.get()) {
    if (auto* rt = h->get<RectTransform>()) {
      rt->anchorMin = {t, rt->anchorMin.y};
      rt->anchorMax = {t, rt->anchorMax.y};
    }
  }
}

void Slider::dragTo(const PointerEvent& e) {
  if (e.rect.w <= 0) return;
  float t = std::clamp((e.local.x - e.rect.x) / e.rect.w, 0.0f, 1.0f);
  setValue(min_ + t * (max_ - min_));
}

}  // namespace eng::ui
