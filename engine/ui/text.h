#pragma once
// Text label: one UTF-8 string laid out in the rect (centred vertically,
// wrapped by the back end when it does not fit), with an optional outline and
// drop shadow. Labels do not catch presses unless raycastTarget is set.
#include <string>

#include "engine/ui/graphic.h"

namespace eng::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string s, float size = 36) : text(std::move(s)), fontSize(size) { raycastTarget = false; }

  std::string text;
  float fontSize = 36;  // canvas units
  TextAlign align = TextAlign::Center;
  bool bold = true;
  Color outlineColor{0, 0, 0, 0};  // drawn when alpha > 0
  float outlineWidth = 0;          // canvas units
  Color shadowColor{0, 0, 0, 0};   // drawn when alpha > 0
  Vec2 shadowOffset{0, 3};         // canvas units, y down

  void draw(PaintContext& ctx) const override;
};

}  // namespace eng::ui
