// Where sprites and meshes land on screen, at which texture size, and what
// broken mesh data does.
#include "engine/render/null_backend.h"
#include "tests/engine/render/recording_backend.h"

namespace rendertest {
namespace {

using eng::Vec2;
using eng::Vec3;

// The fixture's 200 x 100 px sprite is 2 x 1 world units, so the expected pixels below follow from
// the base camera's 100 px per unit and the origin at (360, 640).
class SpriteTest : public RenderTest {
 protected:
  eng::SpriteRenderer& make(Vec3 at) {
    auto& o = world.create("Car");
    o.setPosition(at);
    return o.add<eng::SpriteRenderer>(makeSprite("Sprite/Car/0", 200, 100));
  }
  // Expects just one call after the background and keeps a copy in last, because worldCalls()
  // returns a temporary. The returned reference is to that member, so the next only() overwrites
  // it, and a test may read last directly after calling only().
  const DrawCall& only() {
    auto calls = backend->worldCalls();
    EXPECT_EQ(calls.size(), 1u);
    last = calls.empty() ? DrawCall{} : calls.front();
    return last;
  }
  DrawCall last;
};

TEST_F(SpriteTest, DrawnCentredAtItsNaturalSize) {
  auto& s = make({1, 0, 0});
  // The channels differ and alpha is one half, so a premultiplied colour would show up as (0.5,
  // 0.25, 0.125, 0.5) in the check below.
  s.color = {1, 0.5f, 0.25f, 0.5f};
  frame();
  const auto& c = only();
  EXPECT_EQ(c.texture, s.sprite);
  // 200 x 100 px art is 2 x 1 units, drawn at 100 px per unit around (460, 640).
  expectNear(c.vertices[0].pos, {360, 590});
  // Vertices run clockwise on screen from the top-left corner, with pixel y growing downwards.
  expectNear(c.vertices[1].pos, {560, 590});
  expectNear(c.vertices[2].pos, {560, 690});
  expectNear(c.vertices[3].pos, {360, 690});
  expectNear(c.vertices[0].uv, {0, 0});
  expectNear(c.vertices[2].uv, {1, 1});
  expectNear(c.texturePixels, {200, 100});
  EXPECT_EQ(c.color(), s.color) << "straight alpha, passed on untouched";
}

TEST_F(SpriteTest, FollowsWorldRotationAndScale) {
  auto& parent = world.create("Body");
  parent.setLocalScale(2);
  auto& s = make({0, 0, 0});
  // With false the sprite takes on the parent's doubling instead of keeping its world size; the
  // 400 x 200 texture below depends on it.
  s.object().setParent(&parent, false);
  parent.setPosition({1, 0, 0});
  parent.setRotation(eng::Quat::aboutZ(90));
  frame();
  const auto& c = only();
  // Turned a quarter to the left and doubled: the top-left corner (-2, 1) goes to (-1, -2) around (1, 0).
  expectNear(c.vertices[0].pos, {360 + 0, 640 + 200});
  // The opposite corner (2, -1) turns to (1, 2), which around (1, 0) is world (2, 2): 200 px right
  // of the origin and 200 px up.
  expectNear(c.vertices[2].pos, {360 + 200, 640 - 200});
  // The art is rasterised at its on-screen size.
  expectNear(c.texturePixels, {400, 200});
}

TEST_F(SpriteTest, TexturePixelsFollowTheOutputSoArtStaysSharp) {
  make({0, 0, 0});
  // Twice the output height over the same 12.8 units gives 200 px per unit, so 2 x 1 units need
  // 400 x 200 pixels.
  backend->size = {1440, 2560};
  frame();
  expectNear(only().texturePixels, {400, 200});
  camera->orthographicSize = 12.8f;  // zoomed out: half the size
  frame();
  expectNear(only().texturePixels, {200, 100});
}

TEST_F(SpriteTest, FlipsMirrorTheArtNotThePlace) {
  auto& s = make({0, 0, 0});
  s.flipX = true;
  frame();
  expectNear(only().vertices[0].uv, {1, 0});
  expectNear(last.vertices[0].pos, {260, 590});
  // Switched off first, so that the vertical flip is seen alone: only v changes at corner 0.
  s.flipX = false;
  s.flipY = true;
  frame();
  expectNear(only().vertices[0].uv, {0, 1});
}

TEST_F(SpriteTest, SizeOverridesTheNaturalSizeAndWorksWithoutArt) {
  auto& s = make({0, 0, 0});
  // The size is in world units: 1 x 3 units are 100 x 300 px, whose top-left corner is (360 - 50,
  // 640 - 150).
  s.size = Vec2{1, 3};
  frame();
  expectNear(only().vertices[0].pos, {310, 490});
  expectNear(last.texturePixels, {100, 300});

  s.sprite = nullptr;  // a plain rectangle
  frame();
  EXPECT_EQ(only().texture, nullptr);
  s.size.reset();  // no art and no size: nothing
  // A full tint alpha makes sure the empty result comes from the missing size, not from an
  // invisible colour.
  s.color.a = 1;
  frame();
  EXPECT_TRUE(backend->worldCalls().empty());
}

TEST_F(SpriteTest, InvisibleTintDrawsNothing) {
  make({0, 0, 0}).color.a = 0;
  frame();
  EXPECT_TRUE(backend->worldCalls().empty());
}

// A quad of two triangles in local space, one unit each way.
std::shared_ptr<eng::Mesh> quad() {
  auto m = std::make_shared<eng::Mesh>();
  // The corner, not the centre, sits at the local origin, so scaling grows the quad to the right
  // and upwards from its object's position.
  m->setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  m->setUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m->setTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

class MeshTest : public RenderTest {
 protected:
  // The filter shares the mesh with the caller, so a test that keeps its pointer can change the
  // mesh later and see the next frame draw the change.
  eng::MeshRenderer& make(std::shared_ptr<eng::Mesh> m, Vec3 at = {0, 0, 0}) {
    auto& o = world.create("Trail");
    o.setPosition(at);
    o.add<eng::MeshFilter>(std::move(m));
    return o.add<eng::MeshRenderer>();
  }
};

TEST_F(MeshTest, DrawsItsTrianglesThroughTheObjectTransform) {
  auto& r = make(quad(), {2, 0, 0});
  r.object().setLocalScale(2);
  r.material.color = {0.2f, 0.4f, 0.6f, 0.8f};
  r.material.texture = makeSprite("Sprite/Road", 64, 64);
  r.material.textureWorldSize = {1.5f, 3};
  frame();
  auto calls = backend->worldCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Corner (1, 0) doubles to (2, 0) and moves by the object's (2, 0) to (4, 0), which is 400 px
  // right of the origin.
  expectNear(calls[0].vertices[1].pos, {360 + 400, 640});
  expectNear(calls[0].vertices[2].pos, {360 + 400, 640 - 200});
  expectNear(calls[0].vertices[2].uv, {1, 1});
  EXPECT_EQ(calls[0].color(), r.material.color);
  // One repeat covers 1.5 x 3 units, doubled by the scale, at 100 px per unit.
  expectNear(calls[0].texturePixels, {300, 600});
}

TEST_F(MeshTest, CountsTrianglesOnTheNullBackend) {
  auto null = std::make_shared<eng::NullRenderBackend>();
  // From here frames go to the null back end, so the fixture's recorded calls no longer tell
  // anything and the triangle count is checked instead.
  system().setBackend(null);
  auto m = quad();
  make(m);
  frame();
  EXPECT_EQ(null->triangles, 2u + 2u) << "the background's two and the mesh's two";

  // The road rebuilds its mesh from fresh arrays: ten pairs, eighteen triangles.
  std::vector<Vec3> v;
  std::vector<Vec2> uv;
  std::vector<int> t;
  for (int k = 0; k < 10; ++k) {
    v.insert(v.end(), {{-0.5f, k * 0.2f, 0}, {0.5f, k * 0.2f, 0}});
    uv.insert(uv.end(), {{k / 9.0f, 0}, {k / 9.0f, 1}});
    // Each pair after the first is joined to the one before by two triangles: k = 1 adds 0, 1, 3
    // and 0, 3, 2. Nine joins make the eighteen triangles.
    if (k > 0) t.insert(t.end(), {2 * k - 2, 2 * k - 1, 2 * k + 1, 2 * k - 2, 2 * k + 1, 2 * k});
  }
  m->clear();
  m->setVertices(v);
  m->setUVs(uv);
  m->setTriangles(t);
  frame();
  // The count covers one frame only; the four triangles of the earlier frame are not added in.
  EXPECT_EQ(null->triangles, 2u + 18u);
}

struct BadMesh {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores and
  // must be unique among the cases.
  const char* name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  std::vector<int> triangles;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadMesh.
void PrintTo(const BadMesh& c, std::ostream* os) { *os << c.name; }

// MeshTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenMesh : public MeshTest, public ::testing::WithParamInterface<BadMesh> {};

TEST_P(BrokenMesh, DrawsNothingAndSaysWhy) {
  const auto& c = GetParam();
  auto m = std::make_shared<eng::Mesh>();
  m->setVertices(c.vertices);
  m->setUVs(c.uvs);
  m->setTriangles(c.triangles);
  EXPECT_FALSE(m->valid());
  EXPECT_FALSE(m->problem().empty());
  std::vector<std::string> warnings;
  // The sink holds a reference to the local vector, so it has to be reset before the test returns.
  // It keeps lines of every level, so any other log line during these frames would also break the
  // count.
  eng::log::setSink([&](eng::log::Level, const std::string& line) { warnings.push_back(line); });
  make(m);
  frame(3);
  eng::log::setSink({});
  EXPECT_TRUE(backend->worldCalls().empty());
  EXPECT_EQ(warnings.size(), 1u) << "said once, not every frame";

  // Mended, it draws.
  m->setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // An empty UV list is valid; only a list shorter than the vertices is refused.
  m->setUVs({});
  m->setTriangles({0, 1, 2});
  frame();
  EXPECT_EQ(backend->worldCalls().size(), 1u);
}

// Three vertices allow indices 0 to 2, so 3 and -1 are both out of range, and four indices leave
// one over after the first triangle. UVs stay empty except in the case about them, so they can't
// be the cause of the other refusals.
INSTANTIATE_TEST_SUITE_P(
    Data, BrokenMesh,
    ::testing::Values(BadMesh{"indexPastTheEnd", {{0, 0}, {1, 0}, {1, 1}}, {}, {0, 1, 3}},
                      BadMesh{"negativeIndex", {{0, 0}, {1, 0}, {1, 1}}, {}, {0, -1, 2}},
                      BadMesh{"fewerUVsThanVertices", {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}}, {0, 1, 2}},
                      BadMesh{"indicesNotInThrees", {{0, 0}, {1, 0}, {1, 1}}, {}, {0, 1, 2, 0}},
                      BadMesh{"trianglesWithoutVertices", {}, {}, {0, 1, 2}},
                      BadMesh{"notANumber", {{0, 0}, {NAN, 0}, {1, 1}}, {}, {0, 1, 2}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(MeshTest, NothingToDrawIsNoError) {
  auto& r = make(std::make_shared<eng::Mesh>());
  auto& bare = world.create("NoFilter");
  bare.add<eng::MeshRenderer>();
  frame();
  EXPECT_TRUE(backend->worldCalls().empty());
  // Covers a filter without a mesh, after the empty mesh and the renderer without a filter above.
  r.object().get<eng::MeshFilter>()->mesh = nullptr;
  frame();
  EXPECT_TRUE(backend->worldCalls().empty());
}

TEST_F(MeshTest, FarMeshesAreCulled) {
  make(quad(), {0, 0, 0});
  make(quad(), {0, 40, 0});
  frame();
  EXPECT_EQ(backend->worldCalls().size(), 1u);
  // Shows that the quad at y = 40, far above the view's top edge at 6.4, was left out by culling
  // and not for another reason.
  EXPECT_EQ(system().lastFrameStats().culled, 1u);
}

}  // namespace
}  // namespace rendertest
