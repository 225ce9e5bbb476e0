#include "game/trail/trail_strip.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/trail/road_lead.h"

namespace game {

using eng::Vec2;
using eng::Vec3;

void TrailStrip::beginStrip(int drawOrder) {
  auto& w = world();
  auto& t = w.create("Trail");  // no parent, at the origin: mesh coordinates are world coordinates
  trail = t.ref();
  mesh = std::make_shared<eng::Mesh>();
  t.add<eng::MeshFilter>().mesh = mesh;
  auto& r = t.add<eng::MeshRenderer>();
  r.material = trailMaterial;
  r.sortingOrder = drawOrder;
  trans = object().ref();
  centerPositions = {object().position()};
  leftVertices.clear();
  rightVertices.clear();
  written_ = {};
}

void TrailStrip::computeDistanceForRemove() {
  const auto player = RoadLead::currentCar();
  auto* cam = world().system<eng::RenderSystem>().mainCamera();
  if (!player || !cam) return;
  Vec3 vp = cam->worldToViewport(player->position);
  Vec3 p = cam->viewportToWorld({eng::clamp01(vp.x), eng::clamp01(-vp.y), vp.z});
  distenceForRemove = std::fabs(2.0f * p.y);
}

void TrailStrip::growStep() {
  if (!mesh) return;
  if (!TryAddVertices()) return;
  if (widthStart != widthEnd) SetVertexWidths();
  SetMesh();
}

bool TrailStrip::TryAddVertices() {
  if (!mesh || !trans) return false;
  Vec3 position = trans->position();
  Vec3 d = centerPositions.front() - position;
  if (d.sqrMagnitude() <= vertexDistanceMin * vertexDistanceMin) return false;
  Vec3 dir = (position - centerPositions.front()).normalized();
  Vec3 side = eng::cross(renderDirection, dir);
  Vec3 l = position + side * (-widthStart) * 0.5f;
  Vec3 r = position + side * widthStart * 0.5f;
  double now = world().clock.time;
  leftVertices.emplace_front(l, position, (l - position).normalized(), now);
  rightVertices.emplace_front(r, position, (r - position).normalized(), now);
  centerPositions.push_front(position);
  ++written_.added;
  pairAdded();
  return true;
}

void TrailStrip::SetVertexWidths() {
  double now = world().clock.time;
  auto li = leftVertices.begin();
  auto ri = rightVertices.begin();
  for (; li != leftVertices.end() && ri != rightVertices.end(); ++li, ++ri) {
    double age = li->TimeAlive(now);
    if (age <= changeTime) continue;
    float w = static_cast<float>((widthStart - (widthStart - widthEnd) * (age - changeTime) / (lifeTime - changeTime)) *
                                 0.5);
    li->AdjustWidth(w);
    ri->AdjustWidth(w);
    written_.moved = true;
  }
}

void TrailStrip::SetMesh() {
  if (!mesh || centerPositions.size() < 2) return;
  const size_t n = leftVertices.size();
  const double now = world().clock.time;
  const double span = leftVertices.back().TimeAlive(now) - leftVertices.front().TimeAlive(now);
  Written& w = written_;
  // Pairs only came on the front and left from the back since the last write,
  // and nothing else wrote the mesh: the pairs it holds are still right.
  const size_t kept = w.times.size() - std::min(w.trimmed, w.times.size());
  const bool follows = mesh->version() == w.version && !w.moved && w.trimmed <= w.times.size() && kept + w.added == n &&
                       2 * w.times.size() == mesh->vertices().size();
  mesh->rebuild([&](std::vector<Vec3>& vertices, std::vector<Vec2>& uvs, std::vector<int>& triangles) {
    // The vertices: the new pairs written in front of those kept, or every pair.
    const size_t fresh = follows ? w.added : n;
    if (follows) {
      vertices.resize(2 * kept);
      w.times.resize(kept);
      vertices.insert(vertices.begin(), 2 * fresh, Vec3{});
      w.times.insert(w.times.begin(), fresh, 0.0);
    } else {
      vertices.resize(2 * n);
      w.times.resize(n);
    }
    auto li = leftVertices.begin();
    auto ri = rightVertices.begin();
    for (size_t k = 0; k < fresh; ++k, ++li, ++ri) {
      vertices[2 * k] = li->Position();
      vertices[2 * k + 1] = ri->Position();
      w.times[k] = li->creationTime;
    }
    // Every pair's texture coordinate moves on with its age.
    uvs.resize(2 * n);
    for (size_t k = 0; k < n; ++k) {
      // A lone pair spans no time; its coordinates are never drawn, so keep them finite.
      float u = span > 0 ? static_cast<float>((now - w.times[k]) / span) : 0.0f;
      uvs[2 * k] = {u, 0};
      uvs[2 * k + 1] = {u, 1};
    }
    // The quad between pairs k-1 and k is the same whatever the pairs hold:
    // only the quads of pairs the strip did not have before are written.
    const size_t had = triangles.size() / 6;
    triangles.resize(n > 0 ? 6 * (n - 1) : 0);
    for (size_t k = had + 1; k < n; ++k) {
      int a = static_cast<int>(2 * k);
      int* t = &triangles[6 * (k - 1)];
      t[0] = a - 2;
      t[1] = a - 1;
      t[2] = a + 1;
      t[3] = a - 2;
      t[4] = a + 1;
      t[5] = a;
    }
  });
  w.version = mesh->version();
  w.added = w.trimmed = 0;
  w.moved = false;
}

void TrailStrip::startTrimming() {
  invokeRepeating("RemoveLast", 2.0, 0.01, [this] { RemoveLast(); });
}

void TrailStrip::RemoveLast() {
  const auto player = RoadLead::currentCar();
  if (!player || centerPositions.empty()) return;
  Vec3 c = centerPositions.back();
  if (eng::distance(c, player->position) < distenceForRemove) return;
  if (leftVertices.empty()) return;  // nothing left to trim
  leftVertices.pop_back();
  rightVertices.pop_back();
  centerPositions.pop_back();
  ++written_.trimmed;
  pairRemoved();
}

}  // namespace game
