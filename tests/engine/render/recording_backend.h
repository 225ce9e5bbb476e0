#pragma once
// A render back end that keeps every triangle draw call of the last frame (text
// is measured, not kept), so tests can check what was drawn, where, in which
// order and at which texture size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/render/render.h"
#include "tests/engine/render/test_canvas.h"

// Readable failure messages.
namespace eng {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace eng

namespace rendertest {

struct DrawCall {
  eng::SpriteRef texture;
  eng::Vec2 texturePixels;
  std::vector<eng::DrawVertex> vertices;
  std::vector<int> indices;
  eng::PixelRect clip;
  size_t triangles() const { return indices.size() / 3; }
  eng::Color color() const { return vertices.empty() ? eng::Color{} : vertices.front().color; }
};

class TriangleRecordingBackend : public eng::RenderBackend {
 public:
  explicit TriangleRecordingBackend(eng::Vec2 output = {720, 1280}) : size(output) {}
  eng::Vec2 outputSize() const override { return size; }
  void beginFrame(eng::Color c) override {
    clear = c;
    ++frames;
    calls.clear();
    ended = false;
  }
  void setClip(const eng::PixelRect& r) override { clip = r; }
  void drawTriangles(const eng::SpriteRef& t, eng::Vec2 px, const std::vector<eng::DrawVertex>& v,
                     const std::vector<int>& i) override {
    calls.push_back({t, px, v, i, clip});
  }
  void drawText(const std::string&, const eng::PixelRect&, const eng::TextStyle&) override {}
  eng::Vec2 measureText(const std::string& s, const eng::TextStyle& st) override {
    return {static_cast<float>(s.size()) * st.sizePx * 0.5f, st.sizePx};
  }
  void endFrame() override { ended = true; }

  // The calls after the camera background (the world and the layers).
  std::vector<DrawCall> worldCalls() const {
    return calls.size() > 1 ? std::vector<DrawCall>(calls.begin() + 1, calls.end()) : std::vector<DrawCall>{};
  }

  eng::Vec2 size;
  eng::Color clear;
  eng::PixelRect clip;
  std::vector<DrawCall> calls;
  int frames = 0;
  bool ended = false;
};

inline eng::SpriteRef makeSprite(const std::string& path, float widthPx, float heightPx) {
  auto s = std::make_shared<eng::Sprite>();
  s->path = path;
  s->width = widthPx;
  s->height = heightPx;
  return s;
}

inline void expectNear(eng::Vec2 a, eng::Vec2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}
inline void expectNear(eng::Vec3 a, eng::Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A world with a main camera at (0, 0, -10) seeing 6.4 units up and down: on the
// 720 x 1280 output that is exactly 100 pixels per world unit, with the world
// origin at pixel (360, 640).
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    backend = std::make_shared<TriangleRecordingBackend>();
    system().setBackend(backend);
    cameraObject = &world.create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->setPosition({0, 0, -10});
    camera = &cameraObject->add<eng::Camera>();
    camera->orthographicSize = 6.4f;
  }
  eng::RenderSystem& system() { return world.system<eng::RenderSystem>(); }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(eng::World::kHeadlessStep);
  }
  // Frames for at least the given seconds of frame time.
  void runFor(double seconds) { frame(static_cast<int>(std::ceil(seconds * 60 - 1e-9))); }

  testcanvas::World world;
  std::shared_ptr<TriangleRecordingBackend> backend;
  eng::GameObject* cameraObject = nullptr;
  eng::Camera* camera = nullptr;
};

}  // namespace rendertest
