/*
 * Records a frame's drawing calls as a flat sequence of commands, which can then be compared with
 * another frame's, searched for draws that end up out of sight, and played into a back end. The
 * begin call comes first, then the recording calls in drawing order. The flags that hide fills are
 * indexed by command, so they fit art and replay only until the list is recorded anew. Commands
 * are recycled between frames, and used_ marks where the current frame's end.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/opaque_cover.h"

namespace eng {
namespace {

bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
// liveNumber is not compared, so styles that differ only in it count as equal.
bool same(const TextStyle& a, const TextStyle& b) {
  return a.sizePx == b.sizePx && same(a.color, b.color) && a.align == b.align && a.bold == b.bold &&
         same(a.outline, b.outline) && a.outlinePx == b.outlinePx;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // Bitwise, so 0 and -0 differ here although they are equal in the float comparisons above. The
  // empty test keeps a null data() from reaching memcmp.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

void DrawList::begin(Color background) {
  background_ = background;
  used_ = 0;
}

// A recycled slot keeps whatever its last use left in the fields of other kinds, so readers must
// check kind before touching a field. The reference holds only until the next call, which may grow
// commands_ and move them.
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

void DrawList::replay(RenderBackend& to, const std::vector<char>* hidden) const {
  to.beginFrame(background_);
  for (size_t i = 0; i < used_; ++i) {
    const Command& c = commands_[i];
    // Clips are replayed whatever their flag, because the visible draws after them depend on them.
    // A command beyond the end of the flags counts as visible.
    if (c.kind != Kind::Clip && hidden && i < hidden->size() && (*hidden)[i]) continue;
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

namespace {
// A soft-edged panel with rounded corners is a few hundred.
constexpr size_t kMostCoverIndices = 1024;

// The box round a draw's vertices (empty: infinite the wrong way round).
struct VertexBox {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};
VertexBox boxAround(const std::vector<DrawVertex>& vertices) {
  VertexBox b;
  for (const DrawVertex& v : vertices) {
    b.x0 = std::min(b.x0, v.pos.x), b.y0 = std::min(b.y0, v.pos.y);
    b.x1 = std::max(b.x1, v.pos.x), b.y1 = std::max(b.y1, v.pos.y);
  }
  return b;
}
}  // namespace

size_t DrawList::hide(Vec2 outputSize, RenderBackend& measure, std::vector<char>& hidden) const {
  hidden.assign(used_, 0);
  const int width = static_cast<int>(outputSize.x), height = static_cast<int>(outputSize.y);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The covers worth a look: draws with no texture, under no smaller clip, spanning the output.
  std::vector<size_t> covers;
  bool wholeClip = true;
  size_t draws = 0;
  for (size_t i = 0; i < used_; ++i) {
    const Command& c = commands_[i];
    if (c.kind == Kind::Clip) {
      // A clip of zero width, which lifts clipping, fails this test too; the draws after it are
      // then just not considered as covers, which costs a saving but no pixels.
      wholeClip = c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.w >= w && c.rect.y + c.rect.h >= h;
      continue;
    }
    ++draws;
    // Nothing lies under the first draw; and a world's mesh of thousands of
    // triangles is no panel, and would cost more to look through than it saves.
    if (c.kind != Kind::Triangles || c.texture || !wholeClip || draws == 1 || c.indices.size() > kMostCoverIndices)
      continue;
    const VertexBox b = boxAround(c.vertices);
    // Only a cheap first test, with a pixel of slack at each side; which pixels are really covered
    // is settled row by row in OpaqueCover.
    if (b.x0 <= 1 && b.y0 <= 1 && b.x1 >= w - 1 && b.y1 >= h - 1) covers.push_back(i);
  }
  // The last of them that paints anything opaque.
  for (size_t k = covers.size(); k-- > 0;) {
    const Command& cover = commands_[covers[k]];
    const OpaqueCover paint(cover.vertices, cover.indices, width, height);
    // A panel still fading, with every vertex alpha below 1, covers nothing, so the candidate
    // before it is tried.
    if (paint.empty()) continue;
    // Whether a draw reaching at most over these output pixels is under it.
    auto under = [&](float x0, float y0, float x1, float y1) {
      if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return false;
      // A pixel to spare all round, whatever way a rasteriser rounds.
      const float left = std::floor(x0) - 1, top = std::floor(y0) - 1, right = std::ceil(x1) + 1,
                  bottom = std::ceil(y1) + 1;
      if (right < 0 || bottom < 0 || left > w - 1 || top > h - 1) return true;  // wholly off the output
      // Both ends are inclusive. With w = 720, a draw from x = 10.2 to 20.7 needs columns 9 to 22
      // covered; one from 700 to 730 needs 699 to 719.
      return paint.hides(static_cast<int>(std::max(left, 0.0f)), static_cast<int>(std::max(top, 0.0f)),
                         static_cast<int>(std::min(right, w - 1)), static_cast<int>(std::min(bottom, h - 1)));
    };
    size_t count = 0;
    for (size_t i = 0; i < covers[k]; ++i) {
      const Command& c = commands_[i];
      bool gone = false;
      if (c.kind == Kind::Triangles && !c.vertices.empty()) {
        const VertexBox b = boxAround(c.vertices);
        gone = under(b.x0, b.y0, b.x1, b.y1);
      } else if (c.kind == Kind::Text) {
        const Vec2 size = measure.measureText(c.text, c.style);
        // Text may overflow its box on either side, depending on its alignment, so the full
        // measured size is added all round. Measured at 100 by 40, with size 32 and outline 2, it
        // gets 104 across and 76 down.
        const float padX = size.x + c.style.outlinePx + 2, padY = size.y + c.style.sizePx + c.style.outlinePx + 2;
        gone = under(c.rect.x - padX, c.rect.y - padY, c.rect.x + c.rect.w + padX, c.rect.y + c.rect.h + padY);
      }
      hidden[i] = static_cast<char>(gone);
      count += gone;
    }
    return count;
  }
  return 0;
}

void DrawList::art(std::vector<std::pair<SpriteRef, Vec2>>& out, const std::vector<char>* hidden) const {
  out.clear();
  for (size_t i = 0; i < used_; ++i)
    if (commands_[i].kind == Kind::Triangles && commands_[i].texture && !(hidden && i < hidden->size() && (*hidden)[i]))
      out.emplace_back(commands_[i].texture, commands_[i].texturePixels);
}

// Compares just the fields its kind uses, since leftovers in a recycled slot would make equal
// frames look different.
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
