#pragma once
// One card of the car store: the car's picture, its price on the buy button,
// the select button, the in-use marker and the car's name, found by the card's
// child positions.
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class StoreItemHandler : public eng::Component {
 public:
  int myNumber = 0;                        // the card's car
  eng::Ref<eng::ui::Image> carImage;       // child 0
  eng::Ref<eng::ui::Text> coinValueText;   // child 0 of child 1 of the buy button
  eng::Ref<eng::GameObject> currentUsing;  // child 1: the in-use marker
  eng::Ref<eng::GameObject> buyButton;     // child 2
  eng::Ref<eng::GameObject> selectBtn;     // child 3
  eng::Ref<eng::ui::Text> carNameText;     // child 4

  // Binds the fields to the card's children and wires its two buttons.
  void GetReferance();
  void OnClickedBuy(eng::GameObject* button);
  void OnClickedSelect(eng::GameObject* button);
};

}  // namespace game
