#pragma once
// A dynamic mesh (vertices in the object's local space, one set of texture
// coordinates, triangle indices), the component that holds it and the renderer
// that draws it with a material. Data that does not describe drawable triangles
// (an index out of range, a texture-coordinate count that differs from the vertex
// count, an index count that is not a multiple of 3) draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class Mesh {
 public:
  void clear();
  void setVertices(std::vector<Vec3> vertices);
  void setUVs(std::vector<Vec2> uvs);  // empty is allowed: every vertex samples (0, 0)
  void setTriangles(std::vector<int> triangles);
  // Rewrites the mesh in place, keeping the memory of its arrays (a ribbon
  // rebuilt every frame): fill(vertices, uvs, triangles) sets all three.
  template <class Fill>
  void rebuild(Fill fill) {
    fill(vertices_, uvs_, triangles_);
    changed();
  }

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<int>& triangles() const { return triangles_; }

  // Empty when the mesh can be drawn, else what is wrong with it.
  const std::string& problem() const;
  bool valid() const { return problem().empty(); }
  // Bounds of the vertices in local space; false for a mesh without vertices.
  bool localBounds(Vec3& min, Vec3& max) const;
  // Changes with every edit.
  unsigned long long version() const { return version_; }

 private:
  void changed() { ++version_; }
  std::vector<Vec3> vertices_;
  std::vector<Vec2> uvs_;
  std::vector<int> triangles_;
  unsigned long long version_ = 1;
  // Derived data, recomputed when the version moves on.
  mutable unsigned long long checkedVersion_ = 0, boundsVersion_ = 0;
  mutable std::string problem_;
  mutable Vec3 min_{}, max_{};
};

struct Material {
  SpriteRef texture;            // null: solid colour
  Color color{1, 1, 1, 1};      // multiplied with the texture
  Vec2 textureWorldSize{0, 0};  // world units one texture repeat covers; zero: the texture's natural size
};

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
  std::shared_ptr<Mesh> mesh;
};

// Draws the MeshFilter's mesh on the same object.
class MeshRenderer : public Renderer {
 public:
  Material material;

  bool bounds(WorldBox& out) const override;
  void draw(DrawContext& context) override;

 private:
  const Mesh* drawableMesh() const;
  mutable unsigned long long warnedVersion_ = 0;
  mutable const Mesh* warnedMesh_ = nullptr;
  std::vector<DrawVertex> scratch_;
};

}  // namespace eng
