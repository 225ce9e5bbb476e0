#pragma once
// Where a UI object is in the world: the world point under its pivot on the
// screen, seen by the main camera, on the camera's z = 0 plane side (the plane
// the game plays in). The canvas stands in front of the camera, so collected
// coins can fly to a label and effects appear at one.
#include "engine/core/object.h"

namespace eng::ui {

Vec3 worldPointOf(const GameObject& uiObject);

}  // namespace eng::ui
