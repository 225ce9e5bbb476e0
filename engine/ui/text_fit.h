#pragma once
// Fitting a text to the box it is shown in, measured by the back end that will
// draw it: how much of it can show at all, one line cut with an ellipsis, and
// lines broken at spaces from the top of the box, the last cut with an
// ellipsis where the box ends. The text is cut before it is measured, so a
// label with a huge text costs what its box can show.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/backend.h"

namespace eng::ui {

inline constexpr char kEllipsis[] = "\xE2\x80\xA6";  // U+2026

// More characters than a box of this many pixels can show at this font size
// (no glyph is narrower than a fifth of the size, no line shorter than 0.8 of it).
size_t mostCharsShown(float sizePx, Vec2 boxPx);
// The first `chars` code points of a UTF-8 text (all of it when shorter).
std::string_view headOf(std::string_view text, size_t chars);
// The longest head of `text` that, followed by an ellipsis, is at most `width`
// wide; the whole text when it fits as it is. One line: line breaks become spaces.
std::string cutToWidth(RenderBackend& measure, std::string_view text, const TextStyle& style, float width);
// The text broken at spaces (and inside words wider than the box) into lines
// at most boxPx.x wide, as many as fit boxPx.y from the top (at least one),
// joined by '\n'; with `ellipsis` the last ends in one when text is left over.
std::string wrapFromTop(RenderBackend& measure, std::string_view text, const TextStyle& style, Vec2 boxPx,
                        bool ellipsis);

}  // namespace eng::ui
