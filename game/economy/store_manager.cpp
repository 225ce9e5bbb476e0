#include "game/economy/store_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/ui/image.h"
#include "game/ads/ad_targets.h"
#include "game/core/cars.h"
#include "game/core/coin_labels.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/saturating.h"
#include "game/core/scenes.h"
#include "game/economy/store_item_handler.h"
#include "game/endless/player_manager.h"
#include "game/endless/ui_manager.h"
#include "game/level/level_player_manager.h"

namespace game {

eng::Ref<StoreManager> StoreManager::inst;

namespace {

constexpr char kNotEnoughCoinPath[] = "Prefab/Screen/NotEnoughCoin";

StoreItemHandler* cardOf(const eng::Ref<eng::GameObject>& container, int car) {
  auto* parent = container.get();
  auto* card = parent ? parent->child(static_cast<size_t>(car)) : nullptr;
  return card ? card->get<StoreItemHandler>() : nullptr;
}

// The owned-car list as stored, one entry per character; anything but a car
// digit (a damaged value) owns nothing and is dropped.
std::string carDigits(const std::string& stored) {
  std::string digits;
  for (char c : stored)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

// Does nothing when the object is null or carries no Text, so callers can pass the result of a
// child lookup straight in.
void setText(eng::GameObject* o, const std::string& text) {
  if (auto* t = o ? o->get<eng::ui::Text>() : nullptr) t->text = text;
}

}  // namespace

void StoreManager::onCreate() {
  inst = eng::Ref<StoreManager>(this);
  // The ad manager's coin count-up refreshes whichever store is open.
  AdTargets::get().storeCheckStatus = [] {
    // Looks the store up at call time instead of capturing this, so the hook follows inst to the
    // newest store and does nothing when none is open.
    if (auto* store = inst.get()) store->CheckStatus();
  };
  CoinLabels::add(world().activeSceneIndex(), balanceText);
  if (auto* t = balanceText.get()) t->text = std::to_string(Global::coin());
}

void StoreManager::onDestroy() {
  if (!inst) AdTargets::get().storeCheckStatus = nullptr;  // no other store is open
}

void StoreManager::onStart() {
  currentSelectedCar = selectedCar(carsOnOffer());
  readOwnedCars();
  UserCarSelection();
  if (eng::Settings::get().getInt(keys::FirstTime, defaults::FirstTime) == 1) convertOlderKeys();
  SetUpStoreScreen();
}

// The smallest of the three limits wins, and never less than 0: an itemCount of 6 with only 4
// prices gives 4 cards, so coinValue can be indexed by any car below this count.
int StoreManager::carsOnOffer() const {
  return std::max(0, std::min({itemCount, kMostCars, static_cast<int>(coinValue.size())}));
}

void StoreManager::readOwnedCars() {
  userFreeCar.clear();
  for (char c : carDigits(eng::Settings::get().getString(keys::MasterBuyItem, defaults::MasterBuyItem)))
    userFreeCar.emplace_back(1, c);
}

void StoreManager::convertOlderKeys() {
  // On the values in the store, in one step: a purchase another copy makes
  // meanwhile stays owned, and the conversion runs once.
  eng::Settings::get().transact([](eng::SettingsTransaction& tx) {
    if (tx.getInt(keys::FirstTime, defaults::FirstTime) != 1) return false;
    tx.setInt(keys::FirstTime, 2);
    tx.setInt(keys::buyItem(0), 1);  // car 0 is always owned, so the loop below always finds it
    tx.deleteKey(keys::SelectItem);
    std::string owned = tx.getString(keys::MasterBuyItem, defaults::MasterBuyItem);
    for (int n = 0; n < keys::kLegacyCarCount; ++n) {
      if (tx.getInt(keys::buyItem(n), defaults::BuyItem) != 1) continue;
      tx.deleteKey(keys::buyItem(n));
      owned += std::to_string(n);
    }
    // Car 0 now shows twice in the list: ownership is a membership test, so that is harmless.
    tx.setString(keys::MasterBuyItem, owned);
    return true;
  });
  readOwnedCars();
}

void StoreManager::SetUpStoreScreen() {
  auto* parent = storeItemParent.get();
  if (!parent || !storeItem) return;
  auto& res = eng::Resources::get();
  for (int i = 0; i < carsOnOffer(); ++i) {
    auto* card = world().instantiate(storeItem, parent);
    if (!card) continue;
    card->name = std::to_string(i);
    auto* item = card->get<StoreItemHandler>();
    if (!item) continue;
    item->GetReferance();
    if (auto* img = item->carImage.get()) img->sprite = res.sprite(carThumbnailPath(i));
    if (auto* price = item->coinValueText.get()) price->text = std::to_string(coinValue[size_t(i)]);
    if (auto* name = item->carNameText.get(); name && size_t(i) < carNames.size()) name->text = carNames[size_t(i)];
    item->myNumber = i;
  }
  CheckStatus();
}

bool StoreManager::owns(int car) const {
  return std::find(userFreeCar.begin(), userFreeCar.end(), std::to_string(car)) != userFreeCar.end();
}

void StoreManager::CheckStatus() {
  const int balance = Global::coin();
  for (int i = 0; i < carsOnOffer(); ++i) {
    auto* card = cardOf(storeItemParent, i);
    if (!card) continue;
    const bool reached = balance >= coinValue[size_t(i)];
    if (auto* price = card->coinValueText.get()) price->color = reached ? priceColor : priceShortColor;
    if (auto* art = card->buyButton ? card->buyButton->get<eng::ui::Image>() : nullptr)
      art->color = reached ? eng::Color{1, 1, 1, 1} : buyShortTint;
    setShown(card->currentUsing, false);
    setShown(card->buyButton, false);
    setShown(card->selectBtn, false);
    if (owns(i))
      setShown(card->selectBtn, true);
    else
      setShown(card->buyButton, true);
    if (i == currentSelectedCar) {
      setShown(card->selectBtn, false);
      setShown(card->buyButton, false);
      setShown(card->currentUsing, true);
    }
  }
}

void StoreManager::OnBuyButton() {
  int c = clickedNo;
  if (c < 0 || c >= carsOnOffer()) return;  // no such card
  const int price = coinValue[size_t(c)];
  const std::string car = std::to_string(c);
  bool short_ = false;
  // Decided on the owned list and the balance as they are in the store now, so
  // that another copy's purchase is kept, a car is never paid for twice and
  // the balance never goes below 0. The price and the car go in one step.
  const auto outcome = eng::Settings::get().transact([&](eng::SettingsTransaction& tx) {
    const std::string owned = carDigits(tx.getString(keys::MasterBuyItem, defaults::MasterBuyItem));
    if (owned.find(car) != std::string::npos) return false;  // bought meanwhile: nothing to pay
    const int coins = tx.getInt(keys::Coin, defaults::Coin);
    if (coins < price) {
      short_ = true;
      return false;
    }
    tx.setInt(keys::Coin, saturatingSub(coins, price));
    tx.setString(keys::MasterBuyItem, owned + car);
    return true;
  });
  if (outcome == eng::StepOutcome::NotDone)
    eng::log::info("store: the settings cannot be written now; car ", c, " was not bought and nothing was charged");
  if (outcome == eng::StepOutcome::Declined && short_) openNotEnoughCoins();
  // Whatever happened, the cards and the balance show what the store holds now.
  readOwnedCars();
  CoinLabels::refresh();
  CheckStatus();
}

void StoreManager::openNotEnoughCoins() {
  auto t = eng::Resources::get().templ(kNotEnoughCoinPath);
  auto* dialog = t ? world().instantiate(t, &object()) : nullptr;
  if (!dialog) return;
  dialog->name = "notEnoughCoinScreen";
  auto* panel = dialog->child(0);
  if (!panel) return;
  setText(panel->child(0), "NOT ENOUGH COINS!");
  setText(panel->child(1), "YOU DO NOT HAVE SUFFICIENT COINS TO BUY THIS CAR");
  if (auto* dismiss = panel->child(2)) setText(dismiss->child(0), "OK");
}

void StoreManager::OnSelectButton() {
  int c = clickedNo;
  if (c < 0 || c >= carsOnOffer()) return;  // no such card
  // Set before the two calls below, which both read currentSelectedCar rather than the clicked
  // number.
  currentSelectedCar = c;
  eng::Settings::get().setInt(keys::MasterSelectItem, c);
  UserCarSelection();
  CheckStatus();
}

void StoreManager::UserCarSelection() {
  int n = currentSelectedCar;
  if (world().activeSceneIndex() == scenes::kEndless) {
    if (auto* ui = UIManager::inst.get())
      if (auto* img = ui->homePlayerImage.get()) img->sprite = eng::Resources::get().sprite(carThumbnailPath(n));
    if (auto* car = PlayerManager::inst.get()) dressCar(car->object(), n, carTrailColor);
  }
  if (world().activeSceneIndex() == scenes::kLevel)
    if (auto* car = LevelPlayerManager::inst.get()) dressCar(car->object(), n, carTrailColor);
}

void StoreManager::CloseStore() { world().destroy(&object()); }

std::string StoreManager::ConvertStringArrayToString(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& entry : list) out += entry;
  return out;
}

}  // namespace game
