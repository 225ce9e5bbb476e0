/*
 * Keeps one process-wide writer function and forwards picture requests to it, failing with a
 * message while none is installed.
 */
#include "engine/render/frame_picture.h"

namespace eng {
namespace {

// Built on first use, so it exists even for a call made during static initialization.
FramePictureWriter& writer() {
  static FramePictureWriter w;
  return w;
}

}  // namespace

void setFramePictureWriter(FramePictureWriter w) { writer() = std::move(w); }

bool saveFramePicture(World& world, const std::string& file, std::string* error) {
  if (!writer()) {
    if (error) *error = "pictures are not drawn in this run";
    return false;
  }
  return writer()(world, file, error);
}

}  // namespace eng
