#include "engine/render/still_frame_skip.h"

#include <utility>

namespace eng {

StillFrameSkip::StillFrameSkip(std::shared_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}

void StillFrameSkip::endFrame() {
  const Vec2 size = inner_->outputSize();
  lastPresented_ = stale_ || size.x != shownSize_.x || size.y != shownSize_.y || !(frame_ == shown_);
  if (!lastPresented_) return;
  // What lies wholly under a draw that paints it opaque (the launch splash over
  // the home screen) is left out: it cannot show.
  const bool hides = frame_.hide(size, *inner_, hidden_) > 0;
  // A first frame, or one at a new size, is mostly art not yet rasterised at
  // the sizes it is seen at: have what it shows loaded together, and what it
  // hides with the next frame drawn, well before it shows.
  if (stale_ || size.x != shownSize_.x || size.y != shownSize_.y) {
    frame_.art(art_, &hidden_);
    inner_->prepareArt(art_);
    artHidden_ = hides;
  } else if (artHidden_) {
    frame_.art(art_);
    inner_->prepareArt(art_);
    artHidden_ = false;
  }
  frame_.replay(*inner_, &hidden_);
  inner_->endFrame();
  std::swap(frame_, shown_);
  shownSize_ = size;
  stale_ = false;
  ++presented_;
}

void StillFrameSkip::releaseWindow() {
  inner_->releaseWindow();
  stale_ = true;
}

void StillFrameSkip::refreshOutput() {
  inner_->refreshOutput();
  if (inner_->outputSize().x != shownSize_.x || inner_->outputSize().y != shownSize_.y) stale_ = true;
}

void StillFrameSkip::dropTextures() {
  inner_->dropTextures();
  stale_ = true;
}

}  // namespace eng
