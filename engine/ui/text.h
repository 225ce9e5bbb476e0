#pragma once
// Text label: one UTF-8 string laid out in the rect (centred vertically,
// wrapped by the back end when it does not fit), with an optional outline and
// drop shadow. A label that must stay on one line (a number, a button's
// caption) sets shrinkToFit: its font then shrinks as far as the rect needs,
// or down to smallestFontSize, after which `ellipsis` cuts what is left. A
// block of text sets fromTop: lines broken at spaces from the rect's top, and
// with `ellipsis` the last line that fits ends in one when text is left over.
// Labels do not catch presses unless raycastTarget is set.
//
// A one-line label may lead with an icon (a trophy before a best score): the
// icon and the text are placed as one group by `align`, however wide the
// text is, and the text shrinks to the room the icon leaves.
//
// A label never lays out more than its rect can show, and one whose text,
// look and size on screen are as on its last drawing is not laid out again.
#include <string>

#include "engine/core/resources.h"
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
  float smallestFontSize = 0;      // canvas units: shrinkToFit goes no smaller (0: as far as it takes)
  bool ellipsis = false;           // what does not fit is cut, and an ellipsis shows where
  bool fromTop = false;            // lines from the rect's top, broken at spaces (else centred)
  SpriteRef leadIcon;              // drawn before the text, at its own aspect; not with fromTop
  float leadSize = 0;              // canvas units: the icon's height, and its width at most
  float leadGap = 0;               // canvas units between the icon and the text
  // A number that changes while it is shown (a run's score, its coins): the
  // back end makes its digits ready on its first drawing, rather than after
  // it has changed a few times, when each change would cost more.
  bool liveNumber = false;

  // The style the text is drawn in, in output pixels, in a rect boxPx in size:
  // fontSize times scale, shrunk to the rect's width when shrinkToFit is set.
  TextStyle drawnStyle(RenderBackend& measure, float scale, Vec2 boxPx) const;

  void draw(PaintContext& ctx) const override;

 private:
  // fontSize times scale, with the label's alignment, weight and outline.
  TextStyle unshrunkStyle(float scale) const;

  // What the last drawing laid out, and what it was laid out for.
  struct Laid {
    const RenderBackend* backend = nullptr;
    std::string source;  // the text then
    float fontSize = 0, smallest = 0, outlineWidth = 0, scale = 0;
    Vec2 boxPx;
    TextAlign align = TextAlign::Center;
    bool bold = false, outlined = false, shrink = false, cut = false, top = false, live = false;
    // The outcome.
    std::string shown;                     // the text to draw: cut, and broken into lines where it must be
    TextStyle style;                       // size and outline in pixels
    float height = 0;                      // of the lines, when from the top
    mutable float width = -1;              // of the line, measured when first asked for
    bool operator==(const Laid& o) const;  // what it was laid out for, the text aside
  };
  const Laid& laidOut(RenderBackend& backend, float scale, Vec2 boxPx) const;
  Rect placeLead(PaintContext& ctx, const Rect& box, const Laid& laid, float scale) const;

  mutable Laid laid_;
};

}  // namespace eng::ui
