#pragma once
// The home screen with the car store at hand: open it through its button, read
// its cards as a player sees them, press their buttons.
#include <string>

#include "game/economy/store_item_handler.h"
#include "game/economy/store_manager.h"
#include "support/ui_scene.h"

namespace economy_test {

// What a card shows: exactly one of these, for a live card.
enum class CardShows { InUse, Select, Buy, Broken };

class StoreScene : public ui_test::UiScene {
 public:
  using UiScene::UiScene;

  // Taps the home screen's store button; the store's first frame runs.
  game::StoreManager& openStore();
  game::StoreManager* store() { return game::StoreManager::inst.get(); }
  void closeStore();

  game::StoreItemHandler& card(int car);
  CardShows shows(int car);
  // What every card shows, as one text: "U" in use, "S" select, "B" buy, "?" anything else.
  std::string cards();

  // Taps card N's buy or select button as a player would.
  void buy(int car);
  void select(int car);

  // The sprite paths the active scene shows for the chosen car.
  std::string homePicture();
  std::string carSprite();
};

// The store's text for the owned cars, or "(none)" when nothing was ever stored.
std::string storedOwnedCars();

}  // namespace economy_test
