/*
 * Works the car store by tapping named controls, then reads the outcome back from the live cards,
 * pictures and settings. openStore comes first: card, shows and cards all go through the store
 * instance, and cards uses it without a null check. A missing store or card throws and ends the
 * test, while a missed tap in buy, select or closeStore is recorded as a failure and the test
 * carries on.
 */
#include "store_scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/settings.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/keys.h"

namespace economy_test {

game::StoreManager& StoreScene::openStore() {
  if (!h.tap("storeBtn")) throw std::runtime_error("no store button");
  step();
  auto* s = store();
  if (!s) throw std::runtime_error("the store did not open");
  return *s;
}

void StoreScene::closeStore() {
  EXPECT_TRUE(h.tap("closeStoreBtn"));
  step();
}

game::StoreItemHandler& StoreScene::card(int car) {
  auto* s = store();
  auto* container = s ? s->storeItemParent.get() : nullptr;
  // A negative car turns into a huge index in this cast, so it relies on child() to turn down
  // positions past the end.
  auto* c = container ? container->child(static_cast<size_t>(car)) : nullptr;
  auto* handler = c ? c->get<game::StoreItemHandler>() : nullptr;
  if (!handler) throw std::runtime_error("no card " + std::to_string(car));
  return *handler;
}

CardShows StoreScene::shows(int car) {
  auto& c = card(car);
  bool inUse = game::isShown(c.currentUsing), select = game::isShown(c.selectBtn), buy = game::isShown(c.buyButton);
  // The bools add up as ints: 0 means nothing is shown, 2 or 3 means controls overlap, and both
  // count as Broken.
  if (inUse + select + buy != 1) return CardShows::Broken;
  return inUse ? CardShows::InUse : select ? CardShows::Select : CardShows::Buy;
}

std::string StoreScene::cards() {
  std::string out;
  for (int i = 0; i < store()->carsOnOffer(); ++i) {
    switch (shows(i)) {
      case CardShows::InUse:
        out += 'U';
        break;
      case CardShows::Select:
        out += 'S';
        break;
      case CardShows::Buy:
        out += 'B';
        break;
      case CardShows::Broken:
        out += '?';
        break;
    }
  }
  return out;
}

void StoreScene::buy(int car) { EXPECT_TRUE(h.tap(std::to_string(car) + "/buyButton")); }

void StoreScene::select(int car) { EXPECT_TRUE(h.tap(std::to_string(car) + "/selectBtn")); }

std::string StoreScene::homePicture() {
  auto* img = ui().homePlayerImage.get();
  return img && img->sprite ? img->sprite->path : "";
}

std::string StoreScene::carSprite() {
  auto* sr = car().object().get<eng::SpriteRenderer>();
  return sr && sr->sprite ? sr->sprite->path : "";
}

std::string storedOwnedCars() {
  auto& s = eng::Settings::get();
  // The key check keeps a list stored as empty text apart from one that was never stored.
  return s.hasKey(game::keys::MasterBuyItem) ? s.getString(game::keys::MasterBuyItem) : "(none)";
}

}  // namespace economy_test
