#pragma once
// The labels that show the coin balance, per scene. A scene's manager registers
// its coin labels when it is created; writing the balance (Global::setCoin)
// refreshes those of the active scene. Labels that are gone (their scene was
// unloaded, the screen destroyed) are skipped and forgotten.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class CoinLabels {
 public:
  using TextSetter = std::function<void(eng::Component& label, const std::string& text)>;

  // A label component with a public `std::string text` (the UI text label).
  // A null or destroyed label is ignored; registering one twice keeps one entry.
  template <class Label>
  static void add(int sceneIndex, Label* label) {
    if (!label) return;
    add(sceneIndex, eng::Ref<eng::Component>(static_cast<eng::Component*>(label)),
        [](eng::Component& c, const std::string& text) { static_cast<Label&>(c).text = text; });
  }
  template <class Label>
  static void add(int sceneIndex, const eng::Ref<Label>& label) {
    add(sceneIndex, label.get());
  }
  // Any component, with the way to set its text.
  static void add(int sceneIndex, eng::Ref<eng::Component> label, TextSetter setText);

  // Sets each live label of the current World's active scene to the stored
  // balance in decimal, read back from the store for each label.
  static void refresh();

  // Live labels registered for a scene (all worlds).
  static size_t count(int sceneIndex);
  static void clear();
};

}  // namespace game
