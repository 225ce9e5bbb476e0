#pragma once
// The car store: a screen of one card per car where coins buy cars and an owned
// car is chosen to drive. The choice dresses the home screen's car picture and
// the player car of the open scene, and lasts in the settings store.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

class StoreManager : public eng::Component {
 public:
  static eng::Ref<StoreManager> inst;  // the store screen open now; absent once it is closed

  std::vector<eng::Gradient> carTrailColor;   // one trail gradient per car; set by content/store_screen.cpp
  int itemCount = 6;                          // cars on offer, and cards (at most kMostCars)
  std::vector<int> coinValue;                 // price in coins per car; set by content/store_screen.cpp
  std::vector<std::string> carNames;          // what each car's card calls it; set there too
  int currentSelectedCar = 0;                 // the chosen car
  std::vector<std::string> userFreeCar;       // owned cars as decimal texts, in the order they were acquired
  int clickedNo = 0;                          // the car of the card whose button was pressed last
  eng::Template storeItem;                    // the card template
  eng::Ref<eng::GameObject> storeItemParent;  // the container of the cards: card i is its child i
  eng::Ref<eng::ui::Text> balanceText;        // the balance shown on the screen, kept up by the coin labels
  // A buy button's look by whether the balance reaches its price; set by content/store_screen.cpp.
  eng::Color priceColor{1, 1, 1, 1};       // the price label, reached
  eng::Color priceShortColor{1, 1, 1, 1};  // the price label, out of reach
  eng::Color buyShortTint{1, 1, 1, 1};     // the button's art, out of reach (white when reached)

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  // Shows on every card exactly one of: the in-use marker (the chosen car), the
  // select button (owned) or the buy button with its price, dimmed when the
  // balance does not reach it (the coin count-up calls this at every coin).
  void CheckStatus();
  // Buys car clickedNo, deciding on the balance and the owned cars as the
  // store holds them now; opens the not-enough-coins dialog over the store when
  // the balance is short. A car owned meanwhile is not paid for again, and a
  // store that does not take the step charges nothing and gives nothing. The
  // cards then show what the store holds.
  void OnBuyButton();
  // Chooses car clickedNo.
  void OnSelectButton();
  // Puts the chosen car on the home picture and the player car of the active scene.
  void UserCarSelection();
  void CloseStore();
  // The owned-car list as stored: its entries one after another, no separator.
  static std::string ConvertStringArrayToString(const std::vector<std::string>& list);
  void SetUpStoreScreen();

  // The cards this store builds: itemCount, but no more than the prices on offer
  // and the digits the owned-car list can hold.
  int carsOnOffer() const;
  bool owns(int car) const;

 private:
  void readOwnedCars();
  void convertOlderKeys();
  void openNotEnoughCoins();
};

}  // namespace game
