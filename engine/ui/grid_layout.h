#pragma once
// Places the children of its object in a grid, in child order: left to right,
// then top to bottom, each child a cell of a fixed size. For containers whose
// children are made at run time (one card per item), which therefore cannot be
// placed by the layout that builds the screen.
#include "engine/core/object.h"

namespace eng::ui {

class GridLayout : public Component {
 public:
  Vec2 cellSize{100, 100};  // canvas units
  Vec2 spacing{0, 0};       // between cells, canvas units
  int columns = 1;

  // Every frame before drawing, so a child added this frame is drawn in its cell.
  void onUpdate() override { arrange(); }
  // Places the children now: child i at column i % columns, row i / columns,
  // from the container's top left.
  void arrange();
};

}  // namespace eng::ui
