#pragma once
// The seam between the render model and a drawing back end (SDL renderer, or
// the null back end of headless runs). Everything here is in output pixels,
// origin at the top left, y down.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace eng {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct DrawVertex {
  Vec2 pos;     // output pixels
  Vec2 uv;      // texture coordinates, 0..1
  Color color;  // straight (not premultiplied) alpha, channels 0..1; multiplies the texture
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float sizePx = 32;  // font size in output pixels
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  bool bold = true;
  Color outline{0, 0, 0, 0};  // drawn when alpha > 0
  float outlinePx = 0;
  bool liveNumber = false;  // a number that changes while shown (a score): ready to draw new digits at once
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Size of the drawing surface in pixels.
  virtual Vec2 outputSize() const = 0;
  virtual void beginFrame(Color clear) = 0;
  // Restricts drawing to a rectangle (the letterboxed game area); w = 0 lifts it.
  virtual void setClip(const PixelRect& clip) = 0;
  // Triangles with an optional texture (null: solid colour). texturePixels is the
  // size in pixels at which the texture is seen, so vector art is rasterised sharp.
  virtual void drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& vertices,
                             const std::vector<int>& indices) = 0;
  // Text laid out inside box (single line, vertically centred; wraps when it does not fit).
  virtual void drawText(const std::string& text, const PixelRect& box, const TextStyle& style) = 0;
  virtual Vec2 measureText(const std::string& text, const TextStyle& style) = 0;
  virtual void endFrame() = 0;

  // What a window asks of the back end it draws through; nothing for those that
  // draw elsewhere.
  // The window is going: let go of the renderer or surface it lent, which the
  // back end does not own, so that a back end still held elsewhere draws nothing.
  virtual void releaseWindow() {}
  // The window's size changed: take the output size anew.
  virtual void refreshOutput() {}
  // The textures made so far were lost with the device: make them again as they are drawn.
  virtual void dropTextures() {}
  // The art a frame is about to draw, each at the size it is seen at: a back
  // end may load what it lacks of it all at once (side by side), rather than
  // one piece at each draw. Drawing is the same either way.
  virtual void prepareArt(const std::vector<std::pair<SpriteRef, Vec2>>& art) { (void)art; }

  // Helper: a textured quad from four corners (top-left, top-right, bottom-right, bottom-left).
  void drawQuad(const SpriteRef& texture, Vec2 texturePixels, const Vec2 corners[4], Color color, Vec2 uvMin = {0, 0},
                Vec2 uvMax = {1, 1});
  void fillRect(const PixelRect& r, Color color);
};

}  // namespace eng
