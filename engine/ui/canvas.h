#pragma once
// The root of a UI tree, and groups that fade or lock a whole subtree.
#include "engine/core/object.h"

namespace eng::ui {

// Root of a UI tree. A root canvas (one with no canvas above it) always covers
// the whole canvas; canvases are drawn lowest sortOrder first (the
// game canvas under an overlay canvas), equal orders in the order they were
// created. A canvas inside another one is laid out and drawn as a plain part of
// the outer tree.
class Canvas : public Component {
 public:
  explicit Canvas(int order = 0) : sortOrder(order) {}
  int sortOrder = 0;
  bool inPictures = true;  // false: left out of pictures of the frame (saveFramePicture), as an ad banner is

  void onCreate() override;
  // True when no ancestor carries a canvas.
  bool isRoot() const;
};

// Multiplies the alpha of everything under it; interactable = false locks the
// controls under it, blocksRaycasts = false lets presses through to what lies
// beneath. A subtree whose combined alpha is 0 is neither drawn nor hit.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The canvas at the root of the tree an object is in, or null.
Canvas* rootCanvasOf(const GameObject& o);

}  // namespace eng::ui
