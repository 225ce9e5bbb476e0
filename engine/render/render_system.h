#pragma once
// Step 8 of the frame: camera background, the world by draw order, then the
// layers drawn over it (the UI canvas, the ad overlay), each in its order.
//
// Back-end colours are straight (not premultiplied) alpha with channels 0..1,
// blended as source * alpha + destination * (1 - alpha).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/backend.h"

namespace eng {

class Camera;
class Renderer;
struct CameraView;

// The game draws on a canvas of a size set at start-up (canvas units); an output
// of any size shows it letterboxed, as large as fits and centred.
struct Letterbox {
  Vec2 canvas{0, 0};  // the canvas size, canvas units
  float scale = 1;    // output pixels per canvas unit
  Vec2 offset{0, 0};  // output pixel of canvas (0, 0)
  static Letterbox fit(Vec2 canvasSize, Vec2 outputPixels);
  Vec2 canvasToScreen(Vec2 c) const { return offset + c * scale; }
  Vec2 screenToCanvas(Vec2 s) const { return (s - offset) / scale; }
  PixelRect area() const { return {offset.x, offset.y, canvas.x * scale, canvas.y * scale}; }
};

class RenderSystem : public System {
 public:
  // canvasSize: the canvas the game is laid out on, chosen by the game at start-up
  // (both sides positive and finite, else std::invalid_argument). The world adds
  // this system once with it (World::addSystem), before anything draws.
  RenderSystem(World& world, Vec2 canvasSize);
  ~RenderSystem() override;

  Vec2 canvasSize() const { return canvas_; }

  // The back end to draw with; a NullRenderBackend until one is set.
  void setBackend(std::shared_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  Letterbox letterbox() const { return letterboxFor(backend_->outputSize()); }
  // The canvas letterboxed into an output of this many pixels.
  Letterbox letterboxFor(Vec2 outputPixels) const { return Letterbox::fit(canvas_, outputPixels); }

  // Layers drawn after the world, lowest order first (UI canvas 100, ad overlay 200);
  // each starts with the clip on the game area and may set its own.
  using Layer = std::function<void(RenderBackend&, const Letterbox&)>;
  int addLayer(int order, Layer layer);
  // For a layer that draws in parts, called by it while it draws, before its part
  // of this order: the world's renderers over this layer whose underPart is at most
  // `part` (Renderer::underPart), not drawn yet. It leaves the clip on the game area.
  void drawWorldUnderPart(int part);
  void removeLayer(int id);

  // The active camera on an object tagged "MainCamera", else the first active
  // camera (both in creation order); null when there is none.
  Camera* mainCamera() const;

  // Set while a picture of the frame is drawn (saveFramePicture), for layers
  // that leave parts out of pictures.
  bool drawingPicture = false;

  // Headless runs keep the world ready to draw (trails follow their objects) but
  // draw only when a screenshot asks for it.
  bool drawEachFrame = true;

  void render() override;
  // Draws the current state again without running a frame (screenshots).
  void draw(RenderBackend& target);

  // Colour of the bars around the letterboxed game area while there is no
  // camera; with one they take its background, the scene's colour.
  Color letterboxColor{0, 0, 0, 1};

  // What the last drawn frame did with the world's renderers.
  struct FrameStats {
    size_t drawn = 0;   // renderers drawn
    size_t culled = 0;  // renderers skipped as outside the view
  };
  const FrameStats& lastFrameStats() const { return stats_; }

  // Registration, done by renderers and cameras as they are enabled and disabled.
  void addRenderer(Renderer* r);
  void removeRenderer(Renderer* r);
  void addCamera(Camera* c);
  void removeCamera(Camera* c);
  size_t rendererCount() const { return renderers_.size(); }

 private:
  World& world_;
  Vec2 canvas_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> visible_;  // reused every frame
  std::vector<Camera*> cameras_;    // the enabled ones
  FrameStats stats_;
  std::shared_ptr<RenderBackend> backend_;
  struct Entry {
    int order;
    int id;
    Layer layer;
  };
  std::vector<Entry> layers_;
  // While draw() runs: what drawWorldUnderPart needs.
  struct Drawing {
    RenderBackend* target = nullptr;
    PixelRect area;
    const CameraView* view = nullptr;
    size_t next = 0;     // the first of visible_ not drawn yet
    int layerAbove = 0;  // the order of the layer after the one drawing now
  } drawing_;
  void drawWorldWhile(const std::function<bool(const Renderer&)>& more);
  int nextLayer_ = 1;
};

// The canvas size of a world's render system; std::logic_error when the world
// has none (it was never set up to draw).
Vec2 canvasSizeOf(const World& world);

}  // namespace eng
