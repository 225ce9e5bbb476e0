#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/renderer.h"

namespace eng {

Letterbox Letterbox::fit(Vec2 canvasSize, Vec2 outputPixels) {
  Letterbox lb;
  lb.canvas = canvasSize;
  if (!(outputPixels.x > 0) || !(outputPixels.y > 0)) return lb;  // no surface (a minimised window)
  // The tighter side decides: a 720 x 1280 canvas in a 1920 x 1080 output gets scale 0.84375, is
  // 607.5 pixels wide, and its left bar of 656.25 is floored to 656.
  lb.scale = std::min(outputPixels.x / canvasSize.x, outputPixels.y / canvasSize.y);
  // Whole-pixel bars keep the game area's edges crisp.
  lb.offset = {std::floor((outputPixels.x - canvasSize.x * lb.scale) * 0.5f),
               std::floor((outputPixels.y - canvasSize.y * lb.scale) * 0.5f)};
  return lb;
}

namespace {

// Letterbox::fit divides by both canvas sides, so the constructor uses this to keep out zero,
// negative, NaN and infinite ones.
bool usableSide(float side) { return std::isfinite(side) && side > 0; }

}  // namespace

RenderSystem::RenderSystem(World& world, Vec2 canvasSize)
    : world_(world), canvas_(canvasSize), backend_(std::make_shared<NullRenderBackend>()) {
  if (!usableSide(canvasSize.x) || !usableSide(canvasSize.y))
    throw std::invalid_argument("the canvas must be wider and taller than 0, and finite, not " +
                                std::to_string(canvasSize.x) + " x " + std::to_string(canvasSize.y));
}

Vec2 canvasSizeOf(const World& world) {
  if (auto* render = world.findSystem<RenderSystem>()) return render->canvasSize();
  throw std::logic_error("this world has no render system, so no canvas: add one with its canvas size first");
}

RenderSystem::~RenderSystem() {
  // Components that outlive the system must not reach back into it.
  for (auto* r : renderers_) r->slot_ = static_cast<size_t>(-1);
}

void RenderSystem::setBackend(std::shared_ptr<RenderBackend> backend) {
  // A null argument brings back the null back end, so backend_ can be dereferenced without a
  // check.
  backend_ = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
}

int RenderSystem::addLayer(int order, Layer layer) {
  int id = nextLayer_++;
  layers_.push_back({order, id, std::move(layer)});
  // The stable sort keeps layers of equal order in the order they were added.
  std::stable_sort(layers_.begin(), layers_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  return id;
}

void RenderSystem::removeLayer(int id) {
  layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [&](const Entry& e) { return e.id == id; }),
                layers_.end());
}

void RenderSystem::addRenderer(Renderer* r) {
  // The largest size_t in slot_ means not registered, so a second registration is ignored.
  if (!r || r->slot_ != static_cast<size_t>(-1)) return;
  r->slot_ = renderers_.size();
  renderers_.push_back(r);
}

void RenderSystem::removeRenderer(Renderer* r) {
  // Checking the pointer stored at the slot also turns away a renderer that is registered with a
  // different system.
  if (!r || r->slot_ >= renderers_.size() || renderers_[r->slot_] != r) return;
  size_t i = r->slot_;
  // The last renderer fills the gap, which avoids a search but changes the list's order; draw
  // sorts, so that does not show. When r is itself the last one, the next line writes its slot
  // again, so the reset to unregistered has to come at the end.
  renderers_[i] = renderers_.back();
  renderers_[i]->slot_ = i;
  renderers_.pop_back();
  r->slot_ = static_cast<size_t>(-1);
}

void RenderSystem::addCamera(Camera* c) {
  if (c && std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::removeCamera(Camera* c) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

Camera* RenderSystem::mainCamera() const {
  // Compares creation order because the list is in order of enabling, which changes when a camera
  // is switched off and on.
  auto better = [](Camera* best, Camera* c) { return !best || c->creationOrder() < best->creationOrder() ? c : best; };
  Camera *tagged = nullptr, *first = nullptr;
  auto consider = [&](Camera* c) {
    if (!c->isActiveAndEnabled()) return;
    first = better(first, c);
    if (c->object().tag == "MainCamera") tagged = better(tagged, c);
  };
  for (auto* c : cameras_) consider(c);
  if (!first) {
    // A tree still being built has run no hooks yet; its camera counts already.
    for (auto* o : world_.liveObjects())
      for (auto* c : o->getAll<Camera>()) consider(c);
  }
  return tagged ? tagged : first;
}

void RenderSystem::render() {
  // Trails follow their objects once every hook and tween of the frame has moved them.
  for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->prepareFrame();
  if (drawEachFrame) draw(*backend_);
}

void RenderSystem::draw(RenderBackend& target) {
  const Letterbox lb = letterboxFor(target.outputSize());
  const PixelRect area = lb.area();
  Camera* cam = mainCamera();
  // The bars continue the scene's own colour (a page or window of another shape).
  target.beginFrame(cam ? cam->backgroundColor : letterboxColor);
  target.setClip(area);
  stats_ = {};

  visible_.clear();
  std::optional<CameraView> view;
  if (cam) {
    target.fillRect(area, cam->backgroundColor);
    view = cam->view(lb);
    WorldBox box;
    for (auto* r : renderers_) {
      // Hiding or disabling unregisters at once; destroyed this frame is gone from view too.
      if (r->destroyed() || r->object().destroyed()) continue;
      box = {};
      if (!r->bounds(box)) continue;
      if (view->mayShow(box))
        visible_.push_back(r);
      else
        ++stats_.culled;
    }
    std::sort(visible_.begin(), visible_.end(), [](const Renderer* a, const Renderer* b) {
      if (a->overLayer != b->overLayer) return a->overLayer < b->overLayer;
      if (a->underPart != b->underPart) return a->underPart < b->underPart;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->creationOrder() < b->creationOrder();
    });
    stats_.drawn = visible_.size();
  }

  drawing_ = {&target, area, view ? &*view : nullptr, 0, 0};
  // World renderers up to (and including) those that go under layers of `order` and above.
  auto drawRenderersBelow = [&](int order) {
    drawWorldWhile([order](const Renderer& r) { return r.overLayer <= order; });
  };
  drawRenderersBelow(0);
  // Layers may add or remove layers while they draw; the ones present now all draw.
  auto layers = layers_;
  for (size_t i = 0; i < layers.size(); ++i) {
    drawRenderersBelow(layers[i].order);
    drawing_.layerAbove = i + 1 < layers.size() ? layers[i + 1].order : std::numeric_limits<int>::max();
    target.setClip(area);
    layers[i].layer(target, lb);
  }
  drawRenderersBelow(std::numeric_limits<int>::max());
  drawing_ = {};
  target.setClip({});
  target.endFrame();
}

void RenderSystem::drawWorldWhile(const std::function<bool(const Renderer&)>& more) {
  if (!drawing_.view) return;
  drawing_.target->setClip(drawing_.area);
  DrawContext ctx{*drawing_.target, *drawing_.view};
  while (drawing_.next < visible_.size() && more(*visible_[drawing_.next])) visible_[drawing_.next++]->draw(ctx);
}

void RenderSystem::drawWorldUnderPart(int part) {
  // Sorted by overLayer then underPart: those over the layer drawing now come next.
  const int above = drawing_.layerAbove;
  drawWorldWhile([above, part](const Renderer& r) { return r.overLayer <= above && r.underPart <= part; });
}

}  // namespace eng
