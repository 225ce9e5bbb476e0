#pragma once
// The back end of runs without a window: headless runs and tests.
#include <string>

#include "engine/render/backend.h"

namespace eng {

// Draws nothing; counts what it was asked to draw, for tests and headless runs.
class NullRenderBackend : public RenderBackend {
 public:
  explicit NullRenderBackend(Vec2 size = {720, 1280}) : size_(size) {}
  Vec2 outputSize() const override { return size_; }
  void beginFrame(Color clear) override {
    lastClear = clear;
    ++frames;
    triangles = 0;
    texts = 0;
  }
  void setClip(const PixelRect&) override {}
  void drawTriangles(const SpriteRef&, Vec2, const std::vector<DrawVertex>&, const std::vector<int>& idx) override {
    triangles += idx.size() / 3;
  }
  void drawText(const std::string& text, const PixelRect&, const TextStyle&) override {
    ++texts;
    lastText = text;
  }
  Vec2 measureText(const std::string& text, const TextStyle& style) override {
    return {static_cast<float>(text.size()) * style.sizePx * 0.55f, style.sizePx * 1.2f};
  }
  void endFrame() override {}

  Color lastClear{};
  size_t frames = 0, triangles = 0, texts = 0;
  std::string lastText;

 private:
  Vec2 size_;
};

}  // namespace eng
