#pragma once
// Whether downloaded bytes are a picture the game may show: a PNG or a JPEG
// whose declared size is within bounds (read before decoding, so a small file
// that claims a huge picture costs nothing) and that decodes completely.
#include <optional>
#include <string>

namespace eng {

struct PictureSize {
  int width = 0, height = 0;
};

// The picture's size, or nullopt with *why set (in words, for the log).
std::optional<PictureSize> checkPicture(const std::string& bytes, int maxSide, std::string* why);

}  // namespace eng
