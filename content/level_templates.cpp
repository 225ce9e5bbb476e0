// The level road's object templates. Every road piece is built from its shape
// (content/level_segments.cpp): child 0 holds the coin points, child 1 is the
// exit joint, then the drawn surface, the "Border" colliders along both edges
// and the obstacles.
#include "content/level_templates.h"

#include <cmath>
#include <memory>

#include "content/level_segments.h"
#include "content/level_values.h"
#include "content/obstacle_looks.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/tags.h"
#include "game/endless/cleanup.h"
#include "game/level/level_mnager.h"
#include "game/level/road_joint_handler.h"

namespace content {

using namespace eng;
namespace v = level_values;
using level::Sample;
using level::SegmentShape;

namespace {

// Draw orders: road under its markings under the kerbs, then obstacles and coins; the car is 12.
constexpr int kAsphaltOrder = 2, kMarkingOrder = 3, kKerbOrder = 4, kGlowOrder = 5, kPropOrder = 6;
constexpr int kFlagOrder = 13;
constexpr size_t kFillerTemplate = 1;          // the straight laid between the planned road and the finish
constexpr float kLineAfterPlannedRoad = 0.2f;  // units past the last planned piece's exit
constexpr float kCoinSpacing = 1.6f;           // along the road between coin points
constexpr float kDashLength = 0.7f, kDashGap = 0.8f, kDashWidth = 0.09f;

SpriteRef sprite(const char* path) { return Resources::get().sprite(path); }

// A repeat length close to `natural` that fits a whole number of times into `length`,
// so that textures end on a whole tile where pieces meet.
float fittedRepeat(float length, float natural) { return length / std::max(1.0f, std::round(length / natural)); }

// A strip between two offsets across the road (from the left-hand side, as a
// fraction of the half width plus a fixed inset), over samples [first, last].
std::shared_ptr<Mesh> strip(const std::vector<Sample>& samples, size_t first, size_t last, float fromHalf,
                            float fromInset, float toHalf, float toInset, float repeat) {
  // Two vertices a row, the "from" side first. The fractions follow the road's width while the
  // insets don't: 1, 0 to -1, 0 spans the road from edge to edge even where it narrows, and a kerb
  // keeps its own width there.
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vec3> verts;
  std::vector<Vec2> uvs;
  std::vector<int> tris;
  for (size_t i = first; i <= last; ++i) {
    const Sample& s = samples[i];
    float half = s.width * 0.5f;
    verts.push_back(s.at + s.left() * (fromHalf * half + fromInset));
    verts.push_back(s.at + s.left() * (toHalf * half + toInset));
    // Counted from the strip's first row, so with a fitted repeat the last row lands on a whole
    // number of tiles.
    float along = (s.s - samples[first].s) / repeat;
    uvs.push_back({0, along});
    uvs.push_back({1, along});
    if (i > first) {
      // First vertex of the row before. For the second row b is 0, and the two triangles 0, 1, 3
      // and 0, 3, 2 close the quad between the rows.
      int b = static_cast<int>(i - first - 1) * 2;
      tris.insert(tris.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  mesh->setVertices(std::move(verts));
  mesh->setUVs(std::move(uvs));
  mesh->setTriangles(std::move(tris));
  return mesh;
}

// Returns the renderer so that the caller can set the material, which is left at its defaults
// here.
MeshRenderer& meshObject(World& w, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, int order) {
  auto& o = w.create(name, &parent);
  o.add<MeshFilter>().mesh = std::move(mesh);
  auto& r = o.add<MeshRenderer>();
  r.sortingOrder = order;
  return r;
}

void buildSurface(World& w, GameObject& root, const std::vector<Sample>& samples) {
  auto& surface = w.create("Surface", &root);
  const size_t last = samples.size() - 1;
  const float length = samples.back().s;
  // A road 14 long holds 5.47 natural tiles, so it gets 5 of 2.8 each; its kerb gets 9 of about
  // 1.56 instead of 8.75 of 1.6.
  const float roadRepeat = fittedRepeat(length, 2.56f), kerbRepeat = fittedRepeat(length, 1.6f);
  auto& road = meshObject(w, surface, "Asphalt", strip(samples, 0, last, 1, 0, -1, 0, roadRepeat), kAsphaltOrder);
  road.material.texture = sprite("Sprite/Road");
  road.material.textureWorldSize = {v::kRoadWidth, roadRepeat};
  auto kerb = [&](const char* name, float side) {
    // Both kerbs run from the road's outer edge inwards, so the texture's u = 0 side is the outer
    // one on the left and on the right; the sign of the inset turns with the side.
    auto& r = meshObject(w, surface, name, strip(samples, 0, last, side, 0, side, -side * v::kKerbWidth, kerbRepeat),
                         kKerbOrder);
    r.material.texture = sprite("Sprite/RoadEdge");
    r.material.textureWorldSize = {v::kKerbWidth, kerbRepeat};
  };
  kerb("KerbL", 1);
  kerb("KerbR", -1);
  // Centre dashes in one mesh, starting half a gap in so that they never meet at a joint.
  auto dashes = std::make_shared<Mesh>();
  std::vector<Vec3> verts;
  std::vector<int> tris;
  // On a road 14 long the dashes start at 0.4, 1.9 and so on up to 12.4. The next, at 13.9, would
  // run past the end and is left out.
  for (float s0 = kDashGap * 0.5f; s0 + kDashLength < length; s0 += kDashLength + kDashGap) {
    // Finds the first row at or after the dash's start. Dashes are made of whole sample steps, so
    // their real ends can lie a little beyond the nominal ones.
    size_t a = 0;
    while (a < last && samples[a].s < s0) ++a;
    for (size_t i = a; i < last && samples[i].s < s0 + kDashLength; ++i) {
      int b = static_cast<int>(verts.size());
      // Each step gets its own four vertices, since one mesh holds dashes that don't touch. There
      // are no UVs; the dashes are coloured by the material alone.
      for (size_t k : {i, i + 1}) {
        verts.push_back(samples[k].at + samples[k].left() * (kDashWidth * 0.5f));
        verts.push_back(samples[k].at - samples[k].left() * (kDashWidth * 0.5f));
      }
      tris.insert(tris.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  dashes->setVertices(std::move(verts));
  dashes->setTriangles(std::move(tris));
  meshObject(w, surface, "Dashes", dashes, kMarkingOrder).material.color = Color(1, 1, 1, 0.55f);
}

// Boxes end to end along the middle of each kerb: touching a kerb crashes the car.
// Where the kerb runs straight one box covers the whole stretch.
void buildBorders(World& w, GameObject& root, const std::vector<Sample>& samples) {
  // For each side, points are first collected along the kerb and then joined into as few boxes as
  // the bends allow.
  auto& borders = w.create("Borders", &root);
  const float length = samples.back().s;
  for (float side : {1.0f, -1.0f}) {
    std::vector<Vec3> edge;
    // The distance is clamped to the length, so the last point sits on the piece's end even when
    // the step doesn't divide it. The margin in the exit test avoids a second point there through
    // rounding.
    for (float s = 0;; s += v::kBorderColliderStep) {
      Sample at = level::sampleAt(samples, std::min(s, length));
      edge.push_back(at.at + at.left() * (side * (at.width * 0.5f - v::kKerbWidth * 0.5f)));
      if (s >= length - 1e-3f) break;
    }
    // With d a unit vector, the cross product is the distance of a point in between from the line.
    // More than 0.001 counts as a bend; neighbouring points have nothing between them and pass.
    auto onLine = [&](size_t from, size_t to) {
      Vec3 d = (edge[to] - edge[from]).normalized();
      for (size_t k = from + 1; k < to; ++k) {
        Vec3 r = edge[k] - edge[from];
        if (std::fabs(r.x * d.y - r.y * d.x) > 1e-3f) return false;
      }
      return true;
    };
    // Takes the longest straight run from each point, and the next box starts where this one
    // ended. A straight piece of even width needs one box a side, a bend about one for each
    // collider step.
    for (size_t from = 0; from + 1 < edge.size();) {
      size_t to = from + 1;
      while (to + 1 < edge.size() && onLine(from, to + 1)) ++to;
      Vec3 a = edge[from], b = edge[to], d = b - a;
      auto& box = w.create("Border", &borders);
      box.tag = game::tags::Border;
      box.setLocalPosition((a + b) * 0.5f);
      // Turns the box's y axis onto d, counter-clockwise as headings are: d of (0, 1) gives 0 and
      // (-1, 0) gives 90.
      box.setLocalEulerAngles({0, 0, std::atan2(-d.x, d.y) * kRad2Deg});
      // The extra length puts 0.03 beyond either end, so that neighbouring boxes overlap instead
      // of leaving a gap where the kerb bends.
      box.add<BoxCollider>(Vec2{v::kBorderColliderWidth, d.magnitude() + 0.06f});
      from = to;
    }
  }
}

void buildProps(World& w, GameObject& root, const SegmentShape& shape, const std::vector<Sample>& samples) {
  if (shape.props.empty()) return;
  auto& props = w.create("Props", &root);
  for (auto& p : shape.props) {
    // Obstacles snap to a sample row, so one may stand up to a sample step further on than its
    // designed distance.
    Sample at = level::sampleAt(samples, p.at);
    auto& o = w.create(p.kind == level::PropKind::Stone ? "Stone" : "RoadBlock", &props);
    o.setLocalPosition(at.at + at.left() * p.across);
    // Turned with the road, so a block in a bend still lies square across it.
    o.setLocalEulerAngles({0, 0, at.heading});
    switch (p.kind) {
      case level::PropKind::Stone:
        lookLikeStone(o, "Sprite/Stone/0", 0.76f, 0.27f, kPropOrder);
        break;
      case level::PropKind::Block:
        lookLikeBlock(o, kShortBlock, kPropOrder);
        break;
      case level::PropKind::LongBlock:
        lookLikeBlock(o, kLongBlock, kPropOrder);
        break;
    }
  }
}

// Point 0 at the entry, then the coin line, then as many spare points: coins
// are only ever placed on the first half of the list after point 0.
void buildCoinPoints(World& w, GameObject& points, const SegmentShape& shape, const std::vector<Sample>& samples) {
  const float length = samples.back().s;
  // The sideways offset at s, 0 when there is no coin line. Unlike the width lookup it divides by
  // the bare key distance, so no two keys may share a distance.
  auto across = [&](float s) {
    const auto& keys = shape.coinLine;
    if (keys.empty()) return 0.0f;
    if (s <= keys.front().at) return keys.front().across;
    for (size_t i = 1; i < keys.size(); ++i)
      if (s <= keys[i].at)
        return lerpUnclamped(keys[i - 1].across, keys[i].across, (s - keys[i - 1].at) / (keys[i].at - keys[i - 1].at));
    return keys.back().across;
  };
  // Points are told apart by their place among the children only, so the order of these calls is
  // the order of the list.
  auto point = [&](float s, float x) {
    Sample at = level::sampleAt(samples, s);
    w.create("Point", &points).setLocalPosition(at.at + at.left() * x);
  };
  point(0.4f, 0);
  std::vector<float> spots;
  // Keeps 1.2 clear at the entry and at least 1 at the exit. A road 14 long gets 8 spots, from 1.2
  // to 12.4, and so 17 points in all. A piece shorter than 2.2 gets only point 0.
  for (float s = 1.2f; s <= length - 1.0f; s += kCoinSpacing) spots.push_back(s);
  for (float s : spots) point(s, across(s));
  // The spares mirror the coin line to the other side, which is where obstacles may stand; they
  // must stay behind the real points in the list.
  for (float s : spots) point(s, -across(s));
}

// Child 0 coin points, child 1 exit joint, then the surface, borders and obstacles.
GameObject& roadPiece(World& w, const std::string& name, const SegmentShape& shape, float startAt, bool coins) {
  // Surface, borders, props and joint all come from this one set of rows, so what is drawn and
  // what is hit stay in line. startAt moves the whole piece along y.
  auto samples = level::sampleShape(shape, startAt);
  auto& root = w.create(name);
  auto& points = w.create("CoinPoints", &root);
  // The holder is made even when it stays empty, because the exit joint has to remain child 1.
  if (coins) buildCoinPoints(w, points, shape, samples);
  // The centre of the last row, without a rotation: the shapes end heading as they began, so the
  // next piece can join unturned.
  w.create("ExitJoint", &root).setLocalPosition(samples.back().at);
  buildSurface(w, root, samples);
  buildBorders(w, root, samples);
  buildProps(w, root, shape, samples);
  return root;
}

GameObject* segment(World& w, int number) {
  // The number isn't checked and must be a valid index; registration passes 1 up to the last
  // template.
  const auto& shape = level::segmentShapes()[static_cast<size_t>(number)];
  auto& root = roadPiece(w, "Road" + std::to_string(number), shape, 0, true);
  root.add<game::RoadJointHandler>();
  return &root;
}

SpriteRenderer& flag(World& w, GameObject& parent, const char* name, Vec3 at, float size, bool flip,
                     const char* art = "Sprite/Level/flag") {
  auto& o = w.create(name, &parent);
  o.setLocalPosition(at);
  auto& r = o.add<SpriteRenderer>(sprite(art), kFlagOrder);
  r.size = Vec2{size, size};
  r.flipX = flip;
  return r;
}

GameObject* finish(World& w) {
  auto& root = roadPiece(w, "Finish", level::finishShape(), 0, false);
  root.add<game::RoadJointHandler>();
  // The line sits where the planned road ends, back on the straight filler laid
  // just before this piece: the progress bar counts the planned pieces only, so
  // it fills as the car reaches the line.
  const float kLineAt = kLineAfterPlannedRoad - level::shapeLength(level::segmentShapes()[kFillerTemplate]);
  const float inner = v::kRoadWidth - 2 * v::kKerbWidth;
  auto& line = w.create("FinishLine", &root);
  line.setLocalPosition({0, kLineAt, 0});
  line.add<SpriteRenderer>(sprite("Sprite/Level/finish"), kMarkingOrder).size = Vec2{inner, 0.72f};
  auto& trigger = w.create("LevelComplete", &root);
  trigger.tag = game::tags::LevelComplete;
  trigger.setLocalPosition({0, kLineAt, 0});
  trigger.add<BoxCollider>(Vec2{inner, 0.3f});
  const float side = v::kRoadWidth * 0.5f + 0.45f;
  flag(w, root, "FlagL", {-side, kLineAt + 0.4f, 0}, 1.1f, false);
  flag(w, root, "FlagR", {side, kLineAt + 0.4f, 0}, 1.1f, true);
  return &root;
}

GameObject* startPlatform(World& w) {
  // Child 1 is the exit joint made by roadPiece, at the platform's far end; the detector is hung
  // there and relies on that child order.
  auto& root = roadPiece(w, "StartPlatform", level::platformShape(), -v::kPlatformBehind, false);
  // The platform's own exit detector: crossing it lays the second segment.
  w.instantiate("Level/Prefab/ExitDetact", root.child(1));
  auto& grid = w.create("StartLine", &root);
  grid.setLocalPosition({0, -0.9f, 0});
  auto& r = grid.add<SpriteRenderer>(sprite("Sprite/Level/finish"), kMarkingOrder);
  r.size = Vec2{v::kRoadWidth - 2 * v::kKerbWidth, 0.36f};
  r.color = Color(1, 1, 1, 0.85f);
  return &root;
}

// Only as wide as the space between the kerbs. The tag marks the box, and OnEnterRoad takes its
// delay and growth from the level values.
GameObject* exitDetector(World& w) {
  auto& o = w.create("ExitDetact");
  o.tag = game::tags::Enter;
  o.add<BoxCollider>(Vec2{v::kRoadWidth - 2 * v::kKerbWidth, 0.3f});
  auto& enter = o.add<game::OnEnterRoad>();
  enter.roadEndDelay = v::kRoadEndDelay;
  enter.roadEndGrowth = v::kRoadEndGrowth;
  return &o;
}

// Where the car has left a piece behind, a light strip and two pennants pop up:
// plain ones, so that only the finish wears the checkered flags.
GameObject* roadEnd(World& w) {
  auto& o = w.create("RoadEnd");
  o.setLocalScale({0.1f, 0.1f, 1});
  auto& glow = w.create("Glow", &o);
  auto& g = glow.add<SpriteRenderer>(nullptr, kGlowOrder);
  g.size = Vec2{v::kRoadWidth - 2 * v::kKerbWidth, 0.14f};
  g.color = v::kSeamGlow;
  const float side = v::kRoadWidth * 0.5f + 0.35f;
  flag(w, o, "FlagL", {-side, 0.3f, 0}, 0.75f, false, "Sprite/Level/pennant");
  flag(w, o, "FlagR", {side, 0.3f, 0}, 0.75f, true, "Sprite/Level/pennant");
  return &o;
}

// Two bursts in one object, 90 pieces of confetti and 24 stars on a child, both drawn above the
// road, the car and the flags.
GameObject* completeEffect(World& w) {
  auto& root = w.create("LevelCompletePartical");
  auto& confetti = root.add<ParticleEffect>();
  confetti.sprite = sprite("Sprite/Particle/confetti");
  confetti.burstCount = 90;
  confetti.lifetime = {1.2f, 2.2f};
  confetti.startSpeed = {3, 8};
  confetti.direction = 90;
  confetti.spreadAngle = 150;
  confetti.startSize = {0.14f, 0.28f};
  confetti.startColorA = Color::hex(0xFFC62E);
  confetti.startColorB = Color::hex(0x3384F2);
  confetti.gravity = {0, -6, 0};
  confetti.rotationSpeed = {-360, 360};
  confetti.endAlpha = 0.3f;
  confetti.sortingOrder = 30;
  auto& stars = w.create("Stars", &root).add<ParticleEffect>();
  stars.sprite = sprite("Sprite/Particle/star");
  stars.burstCount = 24;
  stars.lifetime = {0.6f, 1.3f};
  stars.startSpeed = {1.5f, 5};
  stars.startSize = {0.2f, 0.45f};
  stars.endSizeFactor = 0.3f;
  stars.startColorA = Color::hex(0xFFF3B0);
  stars.startColorB = Color::hex(0xFFFFFF);
  stars.sortingOrder = 31;
  // Longer than the 2.2 of the longest-lived confetti, so the burst can play out. The stars, as a
  // child, go with the root.
  root.add<game::DestroyMe>().destroyTime = 3;
  return &root;
}

}  // namespace

void registerLevelTemplates() {
  auto& r = Resources::get();
  // Starts at 1 to pass over the empty entry, and goes by the list's size, so an added shape is
  // registered without a change here. The builder captures t by value, as it has to remember its
  // own number after the loop.
  for (int t = 1; t < static_cast<int>(level::segmentShapes().size()); ++t)
    r.registerTemplate(game::LevelMnager::roadPath(t), [t](World& w) { return segment(w, t); });
  // The start platform asks for its detector by this same path, so the two strings must change
  // together.
  r.registerTemplate("Level/Prefab/ExitDetact", exitDetector);
  r.registerTemplate("Level/Prefab/RoadEnd", roadEnd);
  r.registerTemplate(kLevelFinish, finish);
  r.registerTemplate(kLevelStartPlatform, startPlatform);
  r.registerTemplate(kLevelCompleteEffect, completeEffect);
}

}  // namespace content
