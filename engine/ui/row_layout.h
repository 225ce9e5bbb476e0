#pragma once
// Places the active children of its object side by side, centred in its rect,
// `spacing` apart, each keeping its own size: a row of buttons whose hidden
// members leave no hole (a button that comes and goes with the day).
#include "engine/core/object.h"

namespace eng::ui {

class RowLayout : public Component {
 public:
  float spacing = 0;  // canvas units between two neighbours

  // On showing and every frame before drawing, so a child shown or hidden this
  // frame is placed (presses this frame still find the last frame's places).
  void onEnable() override { arrange(); }
  void onUpdate() override { arrange(); }
  // Places the children now, vertically centred; inactive ones take no room.
  void arrange();
};

}  // namespace eng::ui
