#pragma once
// Draws every active root canvas, lowest sortOrder first, each depth first.
#include <functional>

#include "engine/render/backend.h"
#include "engine/render/render_system.h"

namespace eng::ui {

class EventSystem;

// beforeCanvas, when set, runs before each root canvas with its sortOrder (the world
// draws what goes between canvases there) and may leave any clip on the back end.
// For a picture, canvases kept out of pictures (Canvas::inPictures) are left out.
void drawUi(EventSystem& events, RenderBackend& backend, const Letterbox& letterbox,
            const std::function<void(int sortOrder)>& beforeCanvas = {}, bool forPicture = false);

}  // namespace eng::ui
