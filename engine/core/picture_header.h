#pragma once
// Sizes read from the opening bytes of a picture file, without decoding it.
#include <cstddef>
#include <string>

namespace eng {

// The first bytes of a file, at most n (fewer when it is shorter or cannot be read).
std::string fileHead(const std::string& file, size_t n);

// The width and height attributes of the <svg> element in the opening bytes of
// an SVG file. An attribute not found leaves its value as it was; true when both
// end up above zero.
bool svgSize(const std::string& head, float& w, float& h);

// The pixel size a PNG declares in its header chunk. False when the bytes do
// not open like a PNG or declare a zero size.
bool pngSize(const std::string& head, unsigned& w, unsigned& h);

// The pixel size in a JPEG's frame header, found by walking the markers before
// it. False when the bytes do not open like a JPEG or end before the frame.
bool jpegSize(const std::string& bytes, unsigned& w, unsigned& h);

}  // namespace eng
