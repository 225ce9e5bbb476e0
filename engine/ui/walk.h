#pragma once
// Visits the UI in draw order: root canvases by sortOrder, each tree depth
// first, a parent before its children, children in their order. Drawing, hit
// testing and the runner's queries all walk the same way, so what is drawn on
// top is what a press hits first.
#include <functional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

struct UiNode {
  GameObject* object;
  Layout layout;
  float alpha;          // product of the canvas-group alphas from the canvas down
  bool interactable;    // no canvas group from the canvas down locks its controls
  bool raycasts;        // no canvas group from the canvas down lets presses through
  Color tint;           // control feedback over this object (drawing walks only)
  float grey;           // how far its colours are drained toward grey (drawing walks only)
  Rect clip = kNoClip;  // canvas units: drawn and pressed only inside (RectMasks above it)

  static constexpr Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};
};

struct WalkOptions {
  bool feedback = false;                // apply pressed/disabled looks of controls
  const Selectable* pressed = nullptr;  // the control held down with the pointer over it
  const Selectable* hovered = nullptr;  // the control the mouse rests over, no press held
  bool scrolledAway = false;            // also visit the children of lists whose slots are out of the window
};

// Active objects under active, enabled root canvases. A subtree whose alpha
// reaches 0 is skipped: it can be neither seen nor pressed; so is one that a
// RectMask above it hides entirely, and (unless options.scrolledAway) a child
// of a VerticalLayout whose slot lies wholly outside the window of its list:
// a walk of a long list then costs what the window shows.
void walkUi(const std::vector<Canvas*>& rootCanvases, const WalkOptions& options,
            const std::function<void(const UiNode&)>& visit);

// Whether a control under such a node takes presses.
bool responds(const Selectable& control, const UiNode& node);

}  // namespace eng::ui
