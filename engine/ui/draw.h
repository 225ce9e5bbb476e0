#pragma once
// Draws every active root canvas, lowest sortOrder first, each depth first.
#include "engine/render/backend.h"
#include "engine/render/render_system.h"

namespace eng::ui {

class EventSystem;

void drawUi(EventSystem& events, RenderBackend& backend, const Letterbox& letterbox);

}  // namespace eng::ui
