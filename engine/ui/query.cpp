#include "engine/ui/query.h"

#include <cstdint>
#include <cstring>

#include "engine/core/name_path.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/walk.h"

namespace eng::ui {
namespace {

// A responding control as a walk found it: its layout and the window of the list it is seen through.
struct Found {
  Selectable* control;
  Layout layout;
  Rect clip;
};

ControlReach reachOf(World& world, EventSystem& events, const Found& f) {
  ControlReach r{f.control};
  const Vec2 centre = f.layout.canvasCenter();
  const Vec2 at = windowLetterbox(world).canvasToScreen(centre);
  const Input& in = world.input;
  if (!(at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(in.screenWidth) &&
        at.y <= static_cast<float>(in.screenHeight))) {
    r.kind = ControlReach::Kind::OffScreen;
    return r;
  }
  if (!f.clip.contains(centre)) {
    r.kind = ControlReach::Kind::Clipped;
    return r;
  }
  // The very test a real press runs, so that scripts and players never disagree.
  EventSystem::Hit hit = events.hitAt(at);
  if (hit.control == f.control && hit.controlResponds)
    r.kind = ControlReach::Kind::Reached;
  else if (hit.target)
    r = {f.control, ControlReach::Kind::Covered, hit.target};
  else
    r.kind = ControlReach::Kind::Missed;
  return r;
}

// Every responding control that `keep` accepts, with what a press at its centre
// would do; with scrolledAway, those of lists scrolled out of their windows too.
template <class Keep>
std::vector<ControlReach> respondingControlsWhere(World& world, Keep keep, bool scrolledAway = true) {
  std::vector<ControlReach> out;
  auto* events = world.findSystem<EventSystem>();
  if (!events) return out;
  std::vector<Found> found;
  WalkOptions options;
  options.scrolledAway = scrolledAway;
  walkUi(events->rootCanvases(), options, [&](const UiNode& n) {
    if (auto* control = n.object->get<Selectable>(); control && keep(*control) && responds(*control, n))
      found.push_back({control, n.layout, n.clip});
  });
  // Hit tests walk the UI themselves: run them once this walk is over.
  for (const Found& f : found) out.push_back(reachOf(world, *events, f));
  return out;
}

// The control a press landing on this object goes to: its own, or its nearest ancestor's.
const Selectable* controlOver(const GameObject& object) {
  for (const GameObject* a = &object; a; a = a->parent())
    if (auto* control = a->get<Selectable>()) return control;
  return nullptr;
}

// Mixes one more word into a running hash.
void mix(uint64_t& h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
}
void mix(uint64_t& h, float v) {
  uint32_t bits = 0;  // std::bit_cast is not in every standard library the game builds with
  std::memcpy(&bits, &v, sizeof bits);
  mix(h, static_cast<uint64_t>(bits));
}
void mix(uint64_t& h, const Rect& r) {
  for (float v : {r.x, r.y, r.w, r.h}) mix(h, v);
}

}  // namespace

std::vector<ControlReach> respondingControls(World& world) {
  return respondingControlsWhere(world, [](const Selectable&) { return true; });
}

std::vector<Selectable*> reachableControls(World& world) {
  std::vector<Selectable*> out;
  for (const ControlReach& r : respondingControlsWhere(
           world, [](const Selectable&) { return true; }, false))
    if (r.reached()) out.push_back(r.control);
  return out;
}

uint64_t reachStamp(World& world) {
  uint64_t h = 0;
  auto* events = world.findSystem<EventSystem>();
  if (!events) return h;
  mix(h, static_cast<uint64_t>(world.input.screenWidth));
  mix(h, static_cast<uint64_t>(world.input.screenHeight));
  walkUi(events->rootCanvases(), {}, [&](const UiNode& n) {
    uint64_t catches = 0;
    for (auto* g : n.object->getAll<Graphic>()) catches = catches * 2 + (g->raycastTarget && g->enabled());
    auto* control = n.object->get<Selectable>();
    // Only what catches presses and the controls themselves decide what a press
    // reaches: art that takes no press may move as it likes (the splash's
    // spinner turns every frame) without the controls being hit-tested again.
    if (!catches && !control) return;
    mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(n.object)));  // 32 bits in a web build
    mix(h, n.layout.rect);
    const Affine2& m = n.layout.toCanvas;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(h, v);
    mix(h, n.clip);
    mix(h, static_cast<uint64_t>(n.interactable) | static_cast<uint64_t>(n.raycasts) << 1);
    mix(h, catches);
    // A press landing here goes to the nearest control above it, wherever that hangs.
    if (catches) mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(controlOver(*n.object))));
    if (control)
      mix(h, reinterpret_cast<uintptr_t>(control) ^ static_cast<uint64_t>(control->interactable) << 1 ^
                 static_cast<uint64_t>(control->isActiveAndEnabled()) << 2 ^
                 static_cast<uint64_t>(control->focusFirst) << 3 ^ static_cast<uint64_t>(control->takesFocus) << 4);
  });
  return h;
}

std::vector<std::string> controlNames(World& world) {
  std::vector<std::string> names;
  for (const ControlReach& c : respondingControls(world))
    if (c.reached()) names.push_back(c.control->object().name);
  return names;
}

ControlReach lookUpControl(World& world, const std::string& nameOrPath) {
  const NamePath path(nameOrPath);
  ControlReach unreached;
  // A control responds only while its object is active: with none so named, there is nothing to walk.
  if (!world.find(path.leaf())) return unreached;
  // Only the controls so named are hit-tested.
  auto named = [&](const Selectable& control) { return path.matches(control.object()); };
  for (const ControlReach& c : respondingControlsWhere(world, named)) {
    if (c.reached()) return c;
    if (!unreached.control) unreached = c;
  }
  return unreached;
}

Selectable* findControl(World& world, const std::string& nameOrPath) {
  ControlReach c = lookUpControl(world, nameOrPath);
  return c.reached() ? c.control : nullptr;
}

bool responds(World& world, const GameObject& object) {
  return !respondingControlsWhere(world, [&](const Selectable& control) {
            return &control.object() == &object;
          }).empty();
}

Vec2 windowCentre(World& world, const GameObject& object) {
  Vec2 canvas = layoutOf(object).canvasCenter();
  return windowLetterbox(world).canvasToScreen(canvas);
}

bool isOverUi(World& world, Vec2 windowPixel) {
  auto* events = world.findSystem<EventSystem>();
  return events && events->raycast(windowPixel) != nullptr;
}

const Text* labelOf(const GameObject& object) { return object.getInChildren<Text>(); }

}  // namespace eng::ui
