#pragma once
// The labels that show the coin balance, per scene. A scene's manager registers
// its coin labels when it is created; writing the balance (Global::setCoin)
// refreshes those of the active scene. Labels that are gone (their scene was
// unloaded, the screen destroyed) are skipped and forgotten.
#include <cstddef>

#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class CoinLabels {
 public:
  // A null or destroyed label is ignored; registering one twice keeps one entry.
  static void add(int sceneIndex, eng::ui::Text* label);
  static void add(int sceneIndex, const eng::Ref<eng::ui::Text>& label);

  // Sets each live label of the current World's active scene to the stored
  // balance in decimal, read back from the store for each label.
  static void refresh();

  // Live labels registered for a scene (all worlds).
  static size_t count(int sceneIndex);
  static void clear();
};

}  // namespace game
