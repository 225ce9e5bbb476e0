/*
 * Turns pointer input into presses, drags, releases and hover on UI controls, and registers the
 * layers that draw canvases, focus ring and tooltip. Once a frame uiEvents maps the pointer to
 * canvas units and calls press, dragTo or release, each of which asks hitTest what lies there. The
 * press state those three share lasts between frames, and drawing reads it to show feedback.
 * Controls and canvases are held through Ref, so each use checks whether the object is still
 * there.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/draw.h"
#include "engine/ui/graphic.h"
#include "engine/ui/tooltip.h"
#include "engine/ui/world_point.h"

namespace eng::ui {

EventSystem::EventSystem(World& world) : world_(world), focus_(world) {
  world.uiWorldPoint = [](const GameObject& o) { return worldPointOf(o); };
  // The layers capture the world and look the system up at draw time, so they draw nothing when
  // there is none.
  world.system<RenderSystem>().addLayer(kDrawOrder, [&world](RenderBackend& backend, const Letterbox& letterbox) {
    auto* events = world.findSystem<EventSystem>();
    if (!events) return;
    // World renderers meant to go between canvases (Renderer::underPart) draw there.
    auto& render = world.system<RenderSystem>();
    drawUi(
        *events, backend, letterbox, [&render](int sortOrder) { render.drawWorldUnderPart(sortOrder); },
        render.drawingPicture);
  });
  world.system<RenderSystem>().addLayer(kFocusDrawOrder, [&world](RenderBackend& backend, const Letterbox& letterbox) {
    if (auto* events = world.findSystem<EventSystem>()) events->focus().draw(backend, letterbox);
  });
  world.system<RenderSystem>().addLayer(kTooltipDrawOrder,
                                        [&world](RenderBackend& backend, const Letterbox& letterbox) {
                                          auto* events = world.findSystem<EventSystem>();
                                          if (const Selectable* control = events ? events->hovered() : nullptr)
                                            drawTooltip(*control, backend, letterbox);
                                        });
}

GameObject* EventSystem::selected() const {
  Selectable* s = pressed_.get();
  return s ? &s->object() : nullptr;
}

// Adding a canvas twice is harmless: the second call finds it and returns, so it is not drawn
// twice.
void EventSystem::addCanvas(Canvas& canvas) {
  for (auto& r : canvases_)
    if (r.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

std::vector<Canvas*> EventSystem::rootCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (r->isRoot()) out.push_back(r.get());
  // The sort must be stable, so that canvases with equal sortOrder keep the order they were added
  // in.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

Letterbox windowLetterbox(const World& world) {
  const Input& input = world.input;
  return Letterbox::fit(canvasSizeOf(world),
                        {static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)});
}

PointerEvent EventSystem::eventFor(const Layout& layout, Vec2 canvasPoint) const {
  Affine2 inv;
  layout.toCanvas.invert(inv);
  return {inv.apply(canvasPoint), layout.rect};
}

EventSystem::Hit EventSystem::hitTest(Vec2 canvasPoint) {
  Hit hit;
  // Every visited node, so that the control above the hit can be looked up.
  std::vector<UiNode> nodes;
  // Index into nodes of the best hit so far. The walk goes in draw order, so a later match
  // overwrites an earlier one and the last one left is topmost.
  int top = -1;
  walkUi(rootCanvases(), {}, [&](const UiNode& n) {
    nodes.push_back(n);
    if (!n.raycasts || !n.clip.contains(canvasPoint)) return;
    bool catches = false;
    for (auto* g : n.object->getAll<Graphic>())
      if (g->raycastTarget && g->enabled()) catches = true;
    if (!catches) return;
    Affine2 inv;
    // The point is tested in the object's own space, which handles rotation and scale. A layout
    // that cannot be inverted, such as one scaled to zero, is never hit.
    if (n.layout.toCanvas.invert(inv) && n.layout.rect.contains(inv.apply(canvasPoint)))
      top = static_cast<int>(nodes.size()) - 1;
  });
  if (top < 0) return hit;
  hit.target = nodes[static_cast<size_t>(top)].object;
  // Ancestors come before a node in the walk: search back for each one.
  int at = top;
  // The index only moves backwards: with a label hit at 5 and its button at 3, the search steps
  // from 5 to 3 and takes the layout there.
  for (GameObject* a = hit.target; a && at >= 0; a = a->parent()) {
    while (at >= 0 && nodes[static_cast<size_t>(at)].object != a) --at;
    if (at < 0) break;
    if (auto* control = a->get<Selectable>()) {
      const UiNode& n = nodes[static_cast<size_t>(at)];
      hit.control = control;
      hit.controlResponds = responds(*control, n);
      hit.controlLayout = n.layout;
      // The nearest control ends the search even if it does not respond, so a disabled button
      // never passes its press to a control further up.
      break;
    }
  }
  return hit;
}

EventSystem::Hit EventSystem::hitAt(Vec2 windowPixel) { return hitTest(windowLetterbox().screenToCanvas(windowPixel)); }

GameObject* EventSystem::raycast(Vec2 windowPixel) { return hitAt(windowPixel).target; }

Selectable* EventSystem::controlAt(Vec2 windowPixel) { return hitAt(windowPixel).control; }

// Leaves pressActive_ and pressOnUi_ alone, so pointerOverUi() stays true; with pressed_ empty,
// later dragTo and release calls send the control nothing.
void EventSystem::cancelPress() {
  pressed_.reset();
  pressedOver_ = false;
}

void EventSystem::press(Vec2 canvasPoint) {
  Hit hit = hitTest(canvasPoint);
  // Set even when nothing was hit, so that a press begun off the UI is tracked to its end and
  // pointerOverUi() stays false throughout.
  pressActive_ = true;
  pressOnUi_ = hit.target != nullptr;
  pressed_ = hit.controlResponds ? Ref<Selectable>(hit.control) : Ref<Selectable>();
  pressedOver_ = static_cast<bool>(pressed_);
  if (auto* control = pressed_.get()) control->pointerDown(eventFor(hit.controlLayout, canvasPoint));
}

void EventSystem::dragTo(Vec2 canvasPoint) {
  Selectable* control = pressed_.get();
  if (!control) return;
  Hit hit = hitTest(canvasPoint);
  pressedOver_ = hit.control == control && hit.controlResponds;
  if (!control->isActiveAndEnabled()) return;
  // Drags keep coming when the pointer has left the control, so the layout is taken from the
  // control itself, not from the hit.
  control->drag(eventFor(layoutOf(control->object()), canvasPoint));
}

void EventSystem::release(Vec2 canvasPoint) {
  Selectable* control = pressed_.get();
  // Cleared before pointerUp, so whatever that call runs already sees no press held.
  pressActive_ = pressOnUi_ = pressedOver_ = false;
  pressed_.reset();
  if (!control) return;
  Hit hit = hitTest(canvasPoint);
  bool over = hit.control == control && hit.controlResponds;
  control->pointerUp(eventFor(over ? hit.controlLayout : layoutOf(control->object()), canvasPoint), over);
}

void EventSystem::uiEvents() {
  const Input& in = world_.input;
  Vec2 at = windowLetterbox().screenToCanvas(in.pointer);
  if (in.pointerPressed) {
    // Let go and pressed again within one frame: the old press ends first.
    if (in.pointerReleased && in.pointerHeld && pressActive_) release(at);
    press(at);
    // Pressed and let go within one frame: a whole tap.
    if (in.pointerReleased && !in.pointerHeld) release(at);
  } else if (in.pointerReleased) {
    if (pressActive_) release(at);
  } else if (pressActive_) {
    if (in.pointerHeld) {
      dragTo(at);
    } else {  // the release never reached us (input reset): drop the press
      pressActive_ = pressOnUi_ = pressedOver_ = false;
      pressed_.reset();
    }
  }
  // Worked out afresh each frame, after the press handling, so a press that began this frame and
  // is still held leaves nothing hovered.
  hovered_.reset();
  if (in.pointerHovers && !in.pointerHeld && !pressActive_) {
    const Hit hit = hitAt(in.pointer);
    if (hit.control && hit.controlResponds) hovered_ = Ref<Selectable>(hit.control);
  }
  focus_.frame();
}

}  // namespace eng::ui
