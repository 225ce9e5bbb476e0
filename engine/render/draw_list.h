#pragma once
// What one frame asked of a back end, in order, kept so that it can be compared
// with another frame's and drawn later. A list keeps the memory of its longest
// frame, so recording a frame like the last allocates nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/backend.h"

namespace eng {

class DrawList {
 public:
  // Starts the list of a new frame cleared to `background`.
  void begin(Color background);
  void setClip(const PixelRect& clip);
  void drawTriangles(const SpriteRef& texture, Vec2 texturePixels, const std::vector<DrawVertex>& vertices,
                     const std::vector<int>& indices);
  void drawText(const std::string& text, const PixelRect& box, const TextStyle& style);

  // Draws the list into `to`, from its beginFrame; the caller ends the frame.
  // The draws flagged in `hidden` (see hide) are left out.
  void replay(RenderBackend& to, const std::vector<char>* hidden = nullptr) const;
  // Flags in `hidden`, one flag a command, the draws of which no pixel of an
  // output of this size shows: those lying wholly where a later draw with no
  // texture, under no smaller clip, paints opaque (the launch splash over the
  // home screen it will fade to). A text is taken to reach as far beyond its
  // box as `measure` says it is wide and tall. Returns how many are flagged.
  size_t hide(Vec2 outputSize, RenderBackend& measure, std::vector<char>& hidden) const;
  // Whether both lists draw the same pixels: the same calls with the same
  // textures (by identity: art never changes once loaded), bit for bit the same numbers.
  bool operator==(const DrawList& other) const;
  // The textures the list draws (but those flagged in `hidden`), each with the
  // size it is seen at, in order.
  void art(std::vector<std::pair<SpriteRef, Vec2>>& out, const std::vector<char>* hidden = nullptr) const;
  size_t size() const { return used_; }

 private:
  enum class Kind { Clip, Triangles, Text };
  struct Command {
    Kind kind = Kind::Clip;
    PixelRect rect;                    // the clip, or the text's box
    SpriteRef texture;                 // triangles: null for solid colour
    Vec2 texturePixels;                // triangles
    std::vector<DrawVertex> vertices;  // triangles
    std::vector<int> indices;          // triangles
    std::string text;                  // text
    TextStyle style;                   // text
    bool operator==(const Command& other) const;
  };
  Command& next(Kind kind);

  Color background_;
  std::vector<Command> commands_;  // the first used_ are this frame's; the rest keep their memory
  size_t used_ = 0;
};

}  // namespace eng
