/*
 * Holds editable triangle data and draws it through the object's transform. Each edit raises the
 * mesh's version, and problem and localBounds recompute their cached results only once it has
 * moved on. In MeshRenderer, bounds and draw both go through drawableMesh, so a mesh that is
 * absent, malformed, without triangles or fully transparent is neither measured nor drawn.
 */
#include "engine/render/mesh.h"

#include <cmath>

namespace eng {

void Mesh::clear() {
  vertices_.clear();
  uvs_.clear();
  triangles_.clear();
  changed();
}

void Mesh::setVertices(std::vector<Vec3> v) {
  vertices_ = std::move(v);
  changed();
}

void Mesh::setUVs(std::vector<Vec2> uv) {
  uvs_ = std::move(uv);
  changed();
}

void Mesh::setTriangles(std::vector<int> t) {
  triangles_ = std::move(t);
  changed();
}

const std::string& Mesh::problem() const {
  // The checked version starts at 0 and the mesh's at 1, so the first call does the full check.
  if (checkedVersion_ == version_) return problem_;
  checkedVersion_ = version_;
  problem_.clear();
  const size_t n = vertices_.size();
  if (!uvs_.empty() && uvs_.size() != n) {
    problem_ = log::concat(uvs_.size(), " texture coordinates for ", n, " vertices");
  } else if (triangles_.size() % 3 != 0) {
    problem_ = log::concat(triangles_.size(), " triangle indices, not a multiple of 3");
  } else {
    // With 4 vertices, indices 0 to 3 pass and 4 is reported; the first bad index ends the search.
    for (int i : triangles_)
      if (i < 0 || static_cast<size_t>(i) >= n) {
        problem_ = log::concat("triangle index ", i, " out of range for ", n, " vertices");
        break;
      }
  }
  if (problem_.empty())
    for (const Vec3& p : vertices_)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        problem_ = "a vertex that is not a finite number";
        break;
      }
  return problem_;
}

bool Mesh::localBounds(Vec3& min, Vec3& max) const {
  if (vertices_.empty()) return false;
  if (boundsVersion_ != version_) {
    boundsVersion_ = version_;
    // Seeded from a real vertex: starting at zero would stretch the box to the origin.
    min_ = max_ = vertices_.front();
    for (const Vec3& p : vertices_) {
      min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
      max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
    }
  }
  min = min_;
  max = max_;
  return true;
}

const Mesh* MeshRenderer::drawableMesh() const {
  auto* filter = object().get<MeshFilter>();
  const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  if (!mesh || mesh->triangles().empty() || material.color.a <= 0) return nullptr;
  if (!mesh->valid()) {
    // Said once per broken state, not every frame.
    if (warnedMesh_ != mesh || warnedVersion_ != mesh->version()) {
      warnedMesh_ = mesh;
      warnedVersion_ = mesh->version();
      log::warn("Mesh on \"", object().name, "\" not drawn: ", mesh->problem());
    }
    return nullptr;
  }
  return mesh;
}

bool MeshRenderer::bounds(WorldBox& out) const {
  const Mesh* mesh = drawableMesh();
  Vec3 lo, hi;
  if (!mesh || !mesh->localBounds(lo, hi)) return false;
  const Affine m = Affine::of(object());
  // All eight corners are transformed, since under rotation any of them can become an extreme in
  // world space.
  for (float x : {lo.x, hi.x})
    for (float y : {lo.y, hi.y})
      for (float z : {lo.z, hi.z}) out.add(m.apply({x, y, z}));
  return true;
}

void MeshRenderer::draw(DrawContext& ctx) {
  const Mesh* mesh = drawableMesh();
  if (!mesh) return;
  const Affine m = Affine::of(object());
  const auto& verts = mesh->vertices();
  const auto& uvs = mesh->uvs();
  scratch_.resize(verts.size());
  for (size_t i = 0; i < verts.size(); ++i)
    scratch_[i] = {ctx.view.toScreen(m.apply(verts[i])), uvs.empty() ? Vec2{0, 0} : uvs[i], material.color};
  Vec2 repeat = material.textureWorldSize;
  if ((repeat.x <= 0 || repeat.y <= 0) && material.texture) repeat = material.texture->worldSize();
  // Averages the lengths of the first two columns. With lengths 3 and 1 the scale is 2, so a 2 by
  // 1 repeat at 50 pixels per unit gives 200 by 100.
  const float scale = (m.col[0].magnitude() + m.col[1].magnitude()) * 0.5f;
  const Vec2 px = wholePixels(repeat * (scale * ctx.view.pixelsPerUnit));
  ctx.backend.drawTriangles(material.texture, px, scratch_, mesh->triangles());
}

}  // namespace eng
