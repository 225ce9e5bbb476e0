/*
 * Holds the one writer shared by the whole program and runs it with the render system, if there is
 * one, marked as drawing a picture.
 */
#include "engine/render/frame_picture.h"

#include "engine/render/render_system.h"

namespace eng {
namespace {

// Built on first use, so it is ready even for a call made during static initialisation.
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
  auto* render = world.findSystem<RenderSystem>();
  if (render) render->drawingPicture = true;
  const bool saved = writer()(world, file, error);
  if (render) render->drawingPicture = false;
  return saved;
}

}  // namespace eng
