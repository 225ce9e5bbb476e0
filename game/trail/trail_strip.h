#pragma once
// A ribbon mesh laid down behind a moving point: the road surface and its two
// edges. The point is the builder's own object; the strip records where it has
// been, puts a left and a right vertex at half the width on either side of the
// path and rebuilds a textured triangle strip between them. The oldest end is
// trimmed once it lies far enough behind the car.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "game/trail/vertex.h"

namespace game {

class TrailStrip : public eng::Component {
 public:
  // Strip settings, set in the scene.
  eng::Material trailMaterial;
  float lifeTime = 1.0f;    // age at which a pair reaches widthEnd
  float changeTime = 0.5f;  // age up to which a pair keeps widthStart
  float widthStart = 1.0f;
  float widthEnd = 1.0f;
  float vertexDistanceMin = 0.1f;  // the point must move strictly farther than this
  eng::Vec3 renderDirection{0, 0, -1};
  bool pausing = false;

  float distenceForRemove = 0;            // trimming distance, measured when the strip starts
  std::deque<eng::Vec3> centerPositions;  // newest first; one more entry than pairs

  // Read access for the game's checks and tests.
  const std::deque<Vertex>& left() const { return leftVertices; }
  const std::deque<Vertex>& right() const { return rightVertices; }
  const std::shared_ptr<eng::Mesh>& stripMesh() const { return mesh; }
  eng::GameObject* trailObject() const { return trail.get(); }
  bool stripStarted() const { return static_cast<bool>(mesh); }

  bool TryAddVertices();
  void SetVertexWidths();
  void SetMesh();
  void RemoveLast();

 protected:
  // Steps 1 to 6 of the strip start; the builder measures the trimming distance itself.
  void beginStrip(int drawOrder);
  // The trimming distance: twice the depth of the view's bottom edge below the
  // world origin, at the car's column.
  void computeDistanceForRemove();
  // Runs once per frame when the builder's gates allow.
  void growStep();
  // The repeating trim call: first after 2 s, then every 0.01 s.
  void startTrimming();

  // The road builder keeps its history in step with the strip through these.
  virtual void pairAdded() {}
  virtual void pairRemoved() {}

  eng::Ref<eng::GameObject> trans;
  eng::Ref<eng::GameObject> trail;
  std::shared_ptr<eng::Mesh> mesh;
  std::deque<Vertex> leftVertices, rightVertices;

 private:
  // What the mesh was last written from, so that the next rebuild moves the
  // vertices it already has instead of reading every pair again.
  struct Written {
    unsigned long long version = 0;  // the mesh's version just after; 0: never written
    std::vector<double> times;       // creation time of each pair, in mesh order
    size_t added = 0, trimmed = 0;   // pairs put on the front and taken off the back since
    bool moved = false;              // a pair's vertices were moved since (a width adjusted)
  };
  Written written_;
};

}  // namespace game
