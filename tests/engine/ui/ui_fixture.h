#pragma once
// A world with a canvas, a pointer to drive and a back end that records what
// the UI draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui.h"
#include "tests/engine/render/test_canvas.h"

namespace uitest {

using namespace eng;

// Keeps every draw call, triangles and text alike, in order.
class TextAndTriangleRecordingBackend : public RenderBackend {
 public:
  struct Call {
    bool isText = false;
    SpriteRef texture;
    Vec2 texturePixels;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::string text;
    PixelRect box;
    TextStyle style;
  };

  explicit TextAndTriangleRecordingBackend(Vec2 size = {720, 1280}) : size_(size) {}
  Vec2 outputSize() const override { return size_; }
  void beginFrame(Color) override { calls.clear(); }
  void setClip(const PixelRect& r) override { clip = r; }
  void drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& v,
                     const std::vector<int>& idx) override {
    calls.push_back({false, texture, texturePixels, v, idx, {}, {}, {}});
  }
  void drawText(const std::string& text, const PixelRect& box, const TextStyle& style) override {
    calls.push_back({true, nullptr, {}, {}, {}, text, box, style});
  }
  // Half the font size per byte, the size per line.
  Vec2 measureText(const std::string& text, const TextStyle& style) override {
    size_t widest = 0, lines = 1;
    for (size_t at = 0, nl; at <= text.size(); at = nl + 1, lines += nl < text.size()) {
      nl = std::min(text.find('\n', at), text.size());
      widest = std::max(widest, nl - at);
    }
    return {static_cast<float>(widest) * style.sizePx * 0.5f, static_cast<float>(lines) * style.sizePx};
  }
  void endFrame() override {}

  std::vector<Call> calls;
  PixelRect clip;

 private:
  Vec2 size_;
};

// A sprite that needs no file: draw calls name it by its path.
inline SpriteRef fakeSprite(const std::string& path, float w = 100, float h = 100) {
  auto s = std::make_shared<Sprite>();
  s->path = path;
  s->width = w;
  s->height = h;
  return s;
}

struct UiWorld : ::testing::Test {
  testcanvas::World world;
  GameObject* root = nullptr;

  void SetUp() override { root = &ui::canvas(world, "canvas"); }

  ui::EventSystem& events() { return world.system<ui::EventSystem>(); }
  void frame() { world.frame(World::kHeadlessStep); }

  // Pointer input in window pixels (the window is 720 x 1280 unless a test resizes it).
  void press(Vec2 at) {
    world.input.pointerDown(at);
    frame();
  }
  void moveTo(Vec2 at) {
    world.input.pointerMove(at);
    frame();
  }
  void release(Vec2 at) {
    world.input.pointerUp(at);
    frame();
  }
  void tap(Vec2 at) {
    press(at);
    release(at);
  }

  // A button with a plain fill that counts its clicks.
  ui::Button& counter(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size, int& clicks) {
    return ui::button(parent, name, ui::at(ui::TopLeft, centre - size * 0.5f, size), {}, [&clicks] { ++clicks; });
  }
};

}  // namespace uitest
