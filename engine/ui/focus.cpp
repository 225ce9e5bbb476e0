#include "engine/ui/focus.h"

#include <algorithm>
#include <limits>

#include "engine/ui/query.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shapes.h"

namespace eng::ui {
namespace {

Vec2 centreOf(const Selectable& control) { return layoutOf(control.object()).canvasCenter(); }

}  // namespace

Selectable* nearestToward(const std::vector<Selectable*>& controls, const Selectable& from, Vec2 dir) {
  const Vec2 at = centreOf(from);
  const Rect fromRect = canvasRect(from.object());
  // Whether a rect shares some of from's span across the direction (x for up/down, y for left/right).
  auto sideBySide = [&](const Rect& r) {
    const bool vertical = dir.x == 0;
    const float lo = vertical ? std::max(r.x, fromRect.x) : std::max(r.y, fromRect.y);
    const float hi = vertical ? std::min(r.x + r.w, fromRect.x + fromRect.w)
                              : std::min(r.y + r.h, fromRect.y + fromRect.h);
    return hi > lo;
  };
  Selectable* best = nullptr;
  int bestRank = -1;
  float bestCost = std::numeric_limits<float>::max();
  for (Selectable* c : controls) {
    if (c == &from) continue;
    const Vec2 d = centreOf(*c) - at;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    if (along <= 1) continue;  // not that way
    // Straight in line first (a wide control under a small one counts, however
    // far its centre is to the side), then within 45 degrees, then anywhere that way.
    const int rank = sideBySide(canvasRect(c->object())) ? 2 : across <= along ? 1 : 0;
    // Straight ahead counts more than off to the side.
    const float cost = along + 2 * across;
    if (rank > bestRank || (rank == bestRank && cost < bestCost)) {
      best = c;
      bestRank = rank;
      bestCost = cost;
    }
  }
  return best;
}

const std::vector<Selectable*>& FocusNavigator::reachable() {
  // Hit-testing every control costs a walk of the UI each; a walk that only
  // notes where things are tells whether that must be done again.
  const uint64_t stamp = reachStamp(world_);
  bool same = known_ && stamp == stamp_;
  for (const Ref<Selectable>& r : reachableRefs_) same = same && r;
  if (same) return reachable_;
  reachable_.clear();
  for (Selectable* c : reachableControls(world_))
    if (c->takesFocus) reachable_.push_back(c);
  reachableRefs_.clear();
  for (Selectable* c : reachable_) reachableRefs_.emplace_back(c);
  stamp_ = stamp;
  known_ = true;
  ++workedOut_;
  return reachable_;
}

Selectable* FocusNavigator::markedMainControl(const std::vector<Selectable*>& controls) {
  // The topmost screen's: later in draw order is higher up.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->focusFirst) return *it;
  return nullptr;
}

Selectable* FocusNavigator::mainControl(const std::vector<Selectable*>& controls) {
  if (Selectable* marked = markedMainControl(controls)) return marked;
  return controls.empty() ? nullptr : controls.front();
}

void FocusNavigator::keepOnScreen(const std::vector<Selectable*>& controls) {
  const bool onScreen = focus_ && std::find(controls.begin(), controls.end(), focus_.get()) != controls.end();
  if (onScreen && movedByPlayer_) return;
  if (movedByPlayer_ && focus_) {
    // A control the player went to, replaced by a sibling in its place (a car's
    // buy button by its select button): the focus stays on that spot.
    const Rect was = canvasRect(focus_->object());
    for (Selectable* c : controls)
      if (c->object().parent() == focus_->object().parent() && was.contains(centreOf(*c))) {
        focus_ = Ref<Selectable>(c);
        return;
      }
  }
  // Until the player moves it, the focus follows the main control: a screen
  // whose controls are made or laid out a frame after it opens (the store's
  // cards) starts where it should, not where its first frame had them.
  movedByPlayer_ = false;
  focus_ = Ref<Selectable>(mainControl(controls));
}

void FocusNavigator::move(Move m, const std::vector<Selectable*>& controls) {
  Selectable* from = focus_.get();
  if (!from) return;
  Selectable* to = nullptr;
  switch (m) {
    case Move::ToLeft:
      to = nearestToward(controls, *from, {-1, 0});
      break;
    case Move::ToRight:
      to = nearestToward(controls, *from, {1, 0});
      break;
    case Move::ToUp:
      to = nearestToward(controls, *from, {0, -1});
      break;
    case Move::ToDown:
      to = nearestToward(controls, *from, {0, 1});
      break;
    case Move::Next: {
      auto it = std::find(controls.begin(), controls.end(), from);
      if (it != controls.end() && ++it == controls.end()) it = controls.begin();
      if (it != controls.end()) to = *it;
      break;
    }
    case Move::Previous: {
      auto it = std::find(controls.begin(), controls.end(), from);
      if (it != controls.end()) to = it == controls.begin() ? controls.back() : *std::prev(it);
      break;
    }
  }
  if (to) {
    focus_ = Ref<Selectable>(to);
    movedByPlayer_ = true;
  }
}

void FocusNavigator::press(Selectable& control) {
  // The same press and release a finger would give, at the control's centre.
  const Layout layout = layoutOf(control.object());
  const PointerEvent at{layout.rect.center(), layout.rect};
  Ref<Selectable> keep(&control);
  control.pointerDown(at);
  if (keep) keep->pointerUp(at, true);
}

void FocusNavigator::frame() {
  const Input& in = world_.input;
  if (in.pointerPressed) ringHidden_ = true;
  if (steeringNow()) {
    focus_.reset();  // the next screen starts on its own main control
    movedByPlayer_ = false;
    // A press while driving goes to the run's own main control (its pause
    // button), if it has one a press could reach; no ring is drawn.
    if (in.pressed(Key::Enter) || in.pressed(Key::Space))
      if (Selectable* pause = markedMainControl(reachable())) press(*pause);
    return;
  }
  const std::vector<Selectable*>& controls = reachable();
  keepOnScreen(controls);
  const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab, Key::Enter, Key::Space};
  bool anyKey = false;
  for (Key k : keys) anyKey = anyKey || in.pressed(k);
  if (!anyKey || !focus_) return;
  ringHidden_ = false;
  if (in.pressed(Key::Left)) move(Move::ToLeft, controls);
  if (in.pressed(Key::Right)) move(Move::ToRight, controls);
  if (in.pressed(Key::Up)) move(Move::ToUp, controls);
  if (in.pressed(Key::Down)) move(Move::ToDown, controls);
  if (in.pressed(Key::Tab)) move(in.held(Key::Shift) ? Move::Previous : Move::Next, controls);
  if ((in.pressed(Key::Enter) || in.pressed(Key::Space)) && focus_) press(*focus_);
}

void FocusNavigator::draw(RenderBackend& backend, const Letterbox& letterbox) const {
  if (!ringShown()) return;
  const Layout layout = layoutOf(focus_->object());
  const Affine2 toPixels = Affine2::translate(letterbox.offset) * Affine2::scale({letterbox.scale, letterbox.scale}) *
                           layout.toCanvas;
  // A dark band under a bright one, so the ring reads on light cards and dark roads alike.
  const float pad = 10, width = 9;
  Rect ring = layout.rect;
  ring.x -= pad;
  ring.y -= pad;
  ring.w += 2 * pad;
  ring.h += 2 * pad;
  // A pill around a long button, a circle around a round one.
  const float radius = std::min(ring.w, ring.h) * 0.5f;
  ShapeMesh mesh;
  Rect outer = ring;
  outer.x -= 3;
  outer.y -= 3;
  outer.w += 6;
  outer.h += 6;
  addRoundedRect(mesh, {outer, radius + 3, Color{0, 0, 0, 0}, Color{0.07f, 0.08f, 0.12f, 0.85f}, width + 6, 1.5f},
                 toPixels);
  addRoundedRect(mesh, {ring, radius, Color{0, 0, 0, 0}, Color{1.0f, 0.86f, 0.25f, 1}, width, 1.5f}, toPixels);
  backend.drawTriangles(nullptr, {0, 0}, mesh.vertices, mesh.indices);
}

}  // namespace eng::ui
