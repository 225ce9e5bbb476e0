#include "engine/render/draw_list.h"

#include <cstring>

namespace eng {
namespace {

bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const TextStyle& a, const TextStyle& b) {
  return a.sizePx == b.sizePx && same(a.color, b.color) && a.align == b.align && a.bold == b.bold &&
         same(a.outline, b.outline) && a.outlinePx == b.outlinePx;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

void DrawList::begin(Color background) {
  background_ = background;
  used_ = 0;
}

DrawList::Command& DrawList::next(Kind kind) {
  if (used_ == commands_.size()) commands_.emplace_back();
  Command& c = commands_[used_++];
  c.kind = kind;
  return c;
}

void DrawList::setClip(const PixelRect& clip) { next(Kind::Clip).rect = clip; }

void DrawList::drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& vertices,
                             const std::vector<int>& indices) {
  Command& c = next(Kind::Triangles);
  c.texture = texture;
  c.texturePixels = texturePixels;
  c.vertices.assign(vertices.begin(), vertices.end());
  c.indices.assign(indices.begin(), indices.end());
}

void DrawList::drawText(const std::string& text, const PixelRect& box, const TextStyle& style) {
  Command& c = next(Kind::Text);
  c.text = text;
  c.rect = box;
  c.style = style;
}

void DrawList::replay(RenderBackend& to) const {
  to.beginFrame(background_);
  for (size_t i = 0; i < used_; ++i) {
    const Command& c = commands_[i];
    switch (c.kind) {
      case Kind::Clip:
        to.setClip(c.rect);
        break;
      case Kind::Triangles:
        to.drawTriangles(c.texture, c.texturePixels, c.vertices, c.indices);
        break;
      case Kind::Text:
        to.drawText(c.text, c.rect, c.style);
        break;
    }
  }
}

void DrawList::art(std::vector<std::pair<SpriteRef, Vec2>>& out) const {
  out.clear();
  for (size_t i = 0; i < used_; ++i)
    if (commands_[i].kind == Kind::Triangles && commands_[i].texture)
      out.emplace_back(commands_[i].texture, commands_[i].texturePixels);
}

bool DrawList::Command::operator==(const Command& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Clip:
      return same(rect, o.rect);
    case Kind::Triangles:
      return texture == o.texture && texturePixels.x == o.texturePixels.x && texturePixels.y == o.texturePixels.y &&
             sameBytes(vertices, o.vertices) && sameBytes(indices, o.indices);
    case Kind::Text:
      return same(rect, o.rect) && same(style, o.style) && text == o.text;
  }
  return false;
}

bool DrawList::operator==(const DrawList& o) const {
  if (used_ != o.used_ || !same(background_, o.background_)) return false;
  for (size_t i = 0; i < used_; ++i)
    if (!(commands_[i] == o.commands_[i])) return false;
  return true;
}

}  // namespace eng
