#pragma once
// Triangles for the UI's solid shapes: rounded rectangles with a soft edge one
// pixel wide (so corners look smooth without multisampling), outlines and
// blurred shadows. Shapes are given in a rect frame and mapped to output pixels.
#include <vector>

#include "engine/render/backend.h"
#include "engine/ui/geometry.h"

namespace eng::ui {

struct ShapeMesh {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  bool empty() const { return indices.empty(); }
};

struct RoundedRect {
  Rect rect;
  float radius = 0;  // clamped to half the shorter side
  Color fill{1, 1, 1, 1};
  Color outline{0, 0, 0, 0};  // drawn when alpha > 0 and outlineWidth > 0
  float outlineWidth = 0;     // inside the rect
  float feather = 1;          // width of the soft edge, in rect units
};

// Adds the shape; toPixels maps the rect frame to output pixels.
void addRoundedRect(ShapeMesh& mesh, const RoundedRect& shape, const Affine2& toPixels);

// Points around a rounded rect, clockwise on screen from the left end of the
// top-left corner, perCorner + 1 points a corner.
void roundedContour(std::vector<Vec2>& out, const Rect& r, float radius, int perCorner);

}  // namespace eng::ui
