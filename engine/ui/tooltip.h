#pragma once
// The tooltip of a control the mouse rests over: its text on a dark rounded
// plate just above the control (below it when there is no room above), kept
// inside the canvas. Nothing for a control without a tooltip.
#include "engine/render/backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

void drawTooltip(const Selectable& control, RenderBackend& backend, const Letterbox& letterbox);

}  // namespace eng::ui
