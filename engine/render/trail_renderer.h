#pragma once
// A trail left behind a moving object: its world position is recorded whenever it
// has moved minVertexDistance from the last point; each point fades out after
// `time` seconds of game time (so trails stand still while the game is paused).
// Width runs from startWidth at the object to endWidth at the oldest age, colour
// along colorGradient (0 = newest, 1 = oldest); drawn as a triangle strip.
//
// Hiding the object or disabling the renderer clears the trail: when it comes back
// (a resumed or continued run, the car put back on the road) it starts afresh
// instead of streaking across from where it vanished.
#include <deque>

#include "engine/render/renderer.h"

namespace eng {

class TrailRenderer : public Renderer {
 public:
  float time = 1;                  // seconds a point lives
  float minVertexDistance = 0.1f;  // world units between recorded points
  float startWidth = 1, endWidth = 0;
  Gradient colorGradient;  // empty: white
  SpriteRef texture;       // optional; u runs along the age, v across
  bool emitting = true;    // false: no new points, the head no longer follows the object

  struct Point {
    Vec3 position;
    double born;  // game clock
  };
  const std::deque<Point>& points() const { return points_; }
  void clear();

  // Width and colour at a fraction of the lifetime (0 newest, 1 oldest).
  float widthAt(float ageFraction) const;
  Color colorAt(float ageFraction) const;

  void prepareFrame() override;
  bool bounds(WorldBox& out) const override;
  void draw(DrawContext& context) override;
  void onDisable() override;

 private:
  struct Sample {
    Vec3 position;
    float age;  // fraction of the lifetime
  };
  void collect(std::vector<Sample>& out) const;
  std::deque<Point> points_;
  Vec3 last_{};  // the last recorded position, kept after it fades
  bool hasLast_ = false;
  std::vector<Sample> samples_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace eng
