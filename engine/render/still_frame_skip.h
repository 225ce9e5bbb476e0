#pragma once
// A back end in front of a window's: it keeps what each frame asks for and
// draws and shows a frame only when that differs from the frame last shown, so a
// still screen costs no drawing and no present. The window says when what it
// shows was lost (shown again, exposed, resized): the next frame is drawn whatever it holds.
// Of a frame drawn, what lies wholly under a draw that paints it opaque is not
// drawn at all.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/backend.h"
#include "engine/render/draw_list.h"

namespace eng {

class StillFrameSkip : public RenderBackend {
 public:
  // inner: the back end that draws and presents (never null).
  explicit StillFrameSkip(std::shared_ptr<RenderBackend> inner);

  Vec2 outputSize() const override { return inner_->outputSize(); }
  void beginFrame(Color clear) override { frame_.begin(clear); }
  void setClip(const PixelRect& clip) override { frame_.setClip(clip); }
  void drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& vertices,
                     const std::vector<int>& indices) override {
    frame_.drawTriangles(texture, texturePixels, vertices, indices);
  }
  void drawText(const std::string& text, const PixelRect& box, const TextStyle& style) override {
    frame_.drawText(text, box, style);
  }
  Vec2 measureText(const std::string& text, const TextStyle& style) override {
    return inner_->measureText(text, style);
  }
  // Draws and presents the frame through the inner back end unless it is the one shown.
  void endFrame() override;

  void releaseWindow() override;
  void refreshOutput() override;
  void dropTextures() override;

  // What is on screen is gone: the next frame is drawn even if it is the same.
  void redrawNext() { stale_ = true; }
  // Frames drawn and presented so far, and whether the last one ended was.
  uint64_t presentedFrames() const { return presented_; }
  bool lastFramePresented() const { return lastPresented_; }
  RenderBackend& inner() { return *inner_; }

 private:
  std::shared_ptr<RenderBackend> inner_;
  DrawList frame_, shown_;
  std::vector<std::pair<SpriteRef, Vec2>> art_;  // scratch for endFrame
  Vec2 shownSize_{-1, -1};
  std::vector<char> hidden_;  // scratch for endFrame: the draws it leaves out
  bool artHidden_ = false;    // the last first frame hid art it did not load
  bool stale_ = true;
  bool lastPresented_ = false;
  uint64_t presented_ = 0;
};

}  // namespace eng
