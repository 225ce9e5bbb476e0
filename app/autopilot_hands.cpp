/*
 * Turns a player's decisions into key and pointer state, remembering what is down so that it can
 * be released later. A tap spans two frames: tapIfShown presses and stores the point, and
 * releasePress lifts at that same point, so callers run releasePress first in a frame.
 */
#include "app/autopilot_hands.h"

#include "engine/ui/query.h"

namespace app {

namespace {

constexpr int kAfterPress = 12;  // frames before it looks again after a press
constexpr int kBetweenLooks = 6;

}  // namespace

void AutopilotHands::hold(eng::Input& input, int direction) {
  if (direction == held_) return;
  if (held_ > 0) input.keyUp(eng::Key::Left);
  if (held_ < 0) input.keyUp(eng::Key::Right);
  if (direction > 0) input.keyDown(eng::Key::Left);
  if (direction < 0) input.keyDown(eng::Key::Right);
  held_ = direction;
}

bool AutopilotHands::tapIfShown(eng::World& w, eng::Input& input, const char* control) {
  auto* c = eng::ui::findControl(w, control);
  if (!c) return false;
  releaseAt_ = eng::ui::windowCentre(w, c->object());
  input.pointerDown(releaseAt_);
  releasePending_ = true;
  return true;
}

bool AutopilotHands::releasePress(eng::Input& input) {
  if (!releasePending_) return false;
  input.pointerUp(releaseAt_);
  releasePending_ = false;
  cooldown_ = kAfterPress;
  return true;
}

bool AutopilotHands::timeToLook() {
  if (cooldown_ > 0) {
    --cooldown_;
    return false;
  }
  // Six calls are refused after each look, so the seventh looks again; after a release, twelve are
  // refused.
  cooldown_ = kBetweenLooks;
  return true;
}

void AutopilotHands::letGo(eng::Input& input) {
  hold(input, 0);
  if (releasePending_) input.pointerUp(releaseAt_);
  releasePending_ = false;
}

}  // namespace app
