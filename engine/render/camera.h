#pragma once
// The world's orthographic camera. It sees orthographicSize world units above and
// below its object's position, across the letterboxed canvas (the game area),
// and follows its object's world position and rotation.
//
// Coordinate systems:
// - viewport: x 0..1 left to right, y 0..1 bottom to top over the game area; z is
//   the depth, the distance in front of the camera along its view axis. For an
//   unrotated camera that is world z minus camera z, so a camera at z = -10 sees
//   the z = 0 plane at depth 10. viewportToWorld is the exact inverse and keeps z
//   as the depth.
// - screen: output pixels of the back end, origin top left, y down, through the
//   letterbox (the bars lie outside 0..1 in viewport terms); z is the depth too.
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/view.h"

namespace eng {

class Camera : public Component {
 public:
  float orthographicSize = 5;                    // half the view height, world units
  Color backgroundColor = Color::hex(0x1f2a44);  // fills the game area before the world

  // Width over height of the view: the canvas's.
  float aspect() const;

  Vec3 worldToViewport(Vec3 world) const { return viewportView().toViewport(world); }
  // The view worldToViewport maps through, worked out once for many points.
  CameraView viewportView() const;
  Vec3 viewportToWorld(Vec3 viewport) const;
  // Through the letterbox of the world's render back end.
  Vec3 worldToScreen(Vec3 world) const { return worldToScreen(world, currentLetterbox()); }
  Vec3 screenToWorld(Vec3 screen) const { return screenToWorld(screen, currentLetterbox()); }
  // Through a given letterbox (an output of another size, such as a screenshot).
  Vec3 worldToScreen(Vec3 world, const Letterbox& letterbox) const;
  Vec3 screenToWorld(Vec3 screen, const Letterbox& letterbox) const;

  // The projection for drawing into a letterboxed output (its canvas gives the shape).
  CameraView view(const Letterbox& letterbox) const;
  // The letterbox of the world's render back end.
  Letterbox currentLetterbox() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
