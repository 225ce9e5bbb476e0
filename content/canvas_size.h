#pragma once
// The UI canvas every screen is laid out on, in canvas units: a portrait phone
// screen. Windows and screenshots of any size show it letterboxed.
#include "engine/core/math.h"

namespace content::values {

inline constexpr eng::Vec2 kCanvasSize{720, 1280};

}  // namespace content::values
