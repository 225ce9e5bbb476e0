#pragma once
// Text label: one UTF-8 string laid out in the rect (centred vertically,
// wrapped by the back end when it does not fit), with an optional outline and
// drop shadow. A label that must stay on one line (a number, a button's
// caption) sets shrinkToFit: its font then shrinks as far as the rect needs.
// Labels do not catch presses unless raycastTarget is set.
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
  bool shrinkToFit = false;        // one line: a smaller font rather than a wrap or an overflow

  // The style the text is drawn in, in output pixels, in a rect boxPx in size:
  // fontSize times scale, shrunk to the rect's width when shrinkToFit is set.
  TextStyle drawnStyle(RenderBackend& measure, float scale, Vec2 boxPx) const;

  void draw(PaintContext& ctx) const override;
};

}  // namespace eng::ui
