// The car store as a player uses it from the home screen: what a fresh store
// shows and stores, buying, choosing, the older per-car keys, the balance
// running out, and a coin video paid while the store is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/platform/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/level/level_mnager.h"
#include "game/level/level_player_manager.h"
#include "store_scene.h"

namespace economy_test {
namespace {

using ui_test::PreparedStore;

eng::SettingsStore& settings() { return eng::Settings::get(); }

// The key counts are compared first so that indexing b stays in range. Times and colours must
// match exactly, because a trail is expected to carry the store's own keys.
bool sameGradient(const eng::Gradient& a, const eng::Gradient& b) {
  if (a.keys.size() != b.keys.size()) return false;
  for (size_t i = 0; i < a.keys.size(); ++i)
    if (a.keys[i].t != b.keys[i].t || !(a.keys[i].color == b.keys[i].color)) return false;
  return true;
}

// The callers pass child 1 or 2, the two children of a car that carry trails. A child without a
// TrailRenderer would be a null dereference here.
const eng::Gradient& trailOf(eng::GameObject& car, size_t child) {
  return car.child(child)->get<eng::TrailRenderer>()->colorGradient;
}

TEST(Store, AFreshStoreShowsCarZeroInUseAndPricesOnTheRestAndStoresNothing) {
  StoreScene s;
  auto& store = s.openStore();
  ASSERT_EQ(store.carsOnOffer(), 6);
  // One letter per car, in car order: car 0 is in use and cars 1 to 5 show a price.
  EXPECT_EQ(s.cards(), "UBBBBB");
  for (int car = 1; car < 6; ++car) {
    SCOPED_TRACE(car);
    EXPECT_EQ(s.card(car).coinValueText->text, std::to_string(store.coinValue[size_t(car)]));
    EXPECT_EQ(s.card(car).carImage->sprite->path, "Sprite/Car/" + std::to_string(car) + "-thum");
    EXPECT_EQ(s.card(car).object().name, std::to_string(car));
  }
  s.closeStore();
  EXPECT_FALSE(s.store());
  // Car 0 counts as owned and in use purely by default. Opening the store must not turn that
  // default into stored keys.
  for (const char* key : {game::keys::MasterBuyItem, game::keys::MasterSelectItem, game::keys::FirstTime})
    EXPECT_FALSE(settings().hasKey(key)) << key << " was written by opening the store";
}

TEST(Store, PricesRiseSoTheLastCarIsTheLongestGoal) {
  StoreScene s;
  auto& prices = s.openStore().coinValue;
  // Car 0 is owned from the start, so its price is 0 and the rising prices begin with car 1.
  EXPECT_EQ(prices[0], 0);
  for (size_t i = 1; i < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]);
  // A video pays 50 coins: the last car takes dozens of them, or many more runs.
  EXPECT_GE(prices.back(), 40 * 50);
}

// The owned cars are stored as one digit each in the order they were bought, after the default car
// 0: "0", then "03", then "031".
TEST(Store, BuyingThreeThenOneStores031AndAReopenedStoreShowsThemOwned) {
  StoreScene s;
  game::Global::setCoin(5000);
  auto& store = s.openStore();
  // The prices come from the store's own table, so the balance check holds whatever those two cars
  // cost.
  int spent = store.coinValue[3] + store.coinValue[1];
  s.buy(3);
  EXPECT_EQ(s.cards(), "UBBSBB") << "buying does not choose the car";
  s.buy(1);
  EXPECT_EQ(storedOwnedCars(), "031");
  EXPECT_EQ(game::Global::coin(), 5000 - spent);
  EXPECT_EQ(settings().hasKey(game::keys::MasterSelectItem), false);
  s.closeStore();
  // The new home screen builds its store from the settings alone. The cards follow car order, not
  // buying order, so "031" reads as U for car 0 and S for cars 1 and 3.
  s.reloadHome();
  s.openStore();
  EXPECT_EQ(s.cards(), "USBSBB");
}

// The lower edge of what is enough: a balance equal to the price buys the car. One coin less is
// the case that opens the dialog.
TEST(Store, AnExactBalanceBuysTheCarAndLeavesNothing) {
  StoreScene s;
  auto& store = s.openStore();
  game::Global::setCoin(store.coinValue[2]);
  s.buy(2);
  EXPECT_EQ(game::Global::coin(), 0);
  EXPECT_EQ(storedOwnedCars(), "02");
  EXPECT_EQ(s.shows(2), CardShows::Select);
  EXPECT_TRUE(s.named("notEnoughCoinScreen").empty());
}

TEST(Store, ChoosingAnOwnedCarDressesTheHomePictureTheCarAndBothTrailsAtOnce) {
  StoreScene s;
  game::Global::setCoin(1000);
  auto& store = s.openStore();
  s.buy(2);
  s.select(2);
  // The fallback of -1 is no car's number, so a missing key cannot pass for a stored choice.
  EXPECT_EQ(settings().getInt(game::keys::MasterSelectItem, -1), 2);
  // The same frame as the press: nothing waits for a reload.
  EXPECT_EQ(s.homePicture(), "Sprite/Car/2-thum");
  EXPECT_EQ(s.carSprite(), "Sprite/Car/2");
  auto& car = s.car().object();
  EXPECT_TRUE(sameGradient(trailOf(car, 1), store.carTrailColor[2]));
  EXPECT_TRUE(sameGradient(trailOf(car, 2), store.carTrailColor[2]));
  // Guards the two checks above: if cars 0 and 2 had equal gradients, those would pass even when
  // choosing a car changed no trail.
  EXPECT_FALSE(sameGradient(trailOf(car, 1), store.carTrailColor[0]));
  // Car 0 falls back from U to S, since it is still owned but no longer in use.
  EXPECT_EQ(s.cards(), "SBUBBB") << "the in-use marker moved";

  // A new home screen comes up dressed the same.
  s.closeStore();
  s.reloadHome();
  // The picture and the sprite are read before the store is opened again, so they must come from
  // the stored choice and not from the store screen.
  EXPECT_EQ(s.homePicture(), "Sprite/Car/2-thum");
  EXPECT_EQ(s.carSprite(), "Sprite/Car/2");
  EXPECT_TRUE(sameGradient(trailOf(s.car().object(), 2), s.openStore().carTrailColor[2]));
}

TEST(Store, TheOlderPerCarKeysAreConvertedOnceOnTheFirstOpening) {
  // The older keys have to be in the settings before the scene is built from this config, as they
  // would be for a player with an existing save.
  PreparedStore prepared([] {
    settings().setInt(game::keys::FirstTime, 1);
    settings().setInt(game::keys::buyItem(2), 1);
    settings().setInt(game::keys::SelectItem, 2);
  });
  StoreScene s(prepared.config());
  s.openStore();
  // The doubled 0 does no harm: the cards checked below still show car 0 once, in use, with car 2
  // owned beside it.
  EXPECT_EQ(storedOwnedCars(), "002") << "car 0 read from the default and again from its older key";
  for (int car : {0, 2}) EXPECT_FALSE(settings().hasKey(game::keys::buyItem(car))) << car;
  EXPECT_FALSE(settings().hasKey(game::keys::SelectItem));
  // The step from 1 to 2 marks the conversion as done. The next opening finds 2 and leaves the
  // older keys alone, so car 4 stays for sale.
  EXPECT_EQ(settings().getInt(game::keys::FirstTime), 2);
  EXPECT_EQ(s.cards(), "UBSBBB");

  s.closeStore();
  settings().setInt(game::keys::buyItem(4), 1);  // a key that only a conversion would read
  s.openStore();
  EXPECT_EQ(storedOwnedCars(), "002") << "the second opening converts nothing";
  EXPECT_EQ(s.cards(), "UBSBBB");
}

TEST(Store, ACarItCannotAffordOpensTheDialogInsideTheStoreAndChangesNothing) {
  StoreScene s;
  auto& store = s.openStore();
  // One coin short of the price, the largest balance that must still be refused.
  game::Global::setCoin(store.coinValue[4] - 1);
  s.buy(4);
  s.step();
  auto dialogs = s.named("notEnoughCoinScreen");
  // An assertion rather than an expectation, because the next check indexes the first dialog.
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->parent(), &store.object()) << "the dialog is part of the store screen";
  EXPECT_EQ(game::Global::coin(), store.coinValue[4] - 1);
  // A refused purchase must not write the owned list at all, not even with the default car 0 in
  // it.
  EXPECT_FALSE(settings().hasKey(game::keys::MasterBuyItem));
  EXPECT_EQ(s.cards(), "UBBBBB");
  EXPECT_EQ(s.h.probe("notEnoughCoinScreen/Title")["text"], "NOT ENOUGH COINS!");
  EXPECT_EQ(s.h.probe("notEnoughCoinScreen/Message")["text"], "YOU DO NOT HAVE SUFFICIENT COINS TO BUY THIS CAR");
  EXPECT_EQ(s.h.probe("closeDialogBtn")["text"], "OK");

  ASSERT_TRUE(s.h.tap("closeDialogBtn"));
  s.step();
  EXPECT_TRUE(s.named("notEnoughCoinScreen").empty());
  EXPECT_TRUE(s.store()) << "closing the dialog leaves the store open";
  EXPECT_TRUE(game::isShown(s.ui().storeScreen));
}

TEST(Store, ACoinVideoPaidWhileTheStoreIsOpenRefreshesItAtEveryCountedCoin) {
  StoreScene s;
  auto& store = s.openStore();
  // The video pays 50 coins on top of these 10, which is why the loop runs until 60.
  game::Global::setCoin(10);
  s.sdk->video->loaded = true;
  ASSERT_TRUE(game::AdsManager::inst->showRewardVideo("ForCoin"));
  // The event waits in the SDK's queue until a frame runs. Its amount of 10 is not what gets paid:
  // the loop counts 50 coins.
  s.sdk->events().post([&] { s.sdk->video->onAdRewarded.raise({"coins", 10}); });
  int counted = 0;
  // The limit of 80 frames makes a payment that stalls fail the checks after the loop instead of
  // hanging the test.
  for (int frame = 0; frame < 80 && game::Global::coin() < 60; ++frame) {
    // Knock a card out of date; the next counted coin puts it right again.
    game::setShown(s.card(5).buyButton, false);
    int before = game::Global::coin();
    s.step();
    // A frame that counts no coin refreshes nothing, so card 5 is still without its buy button and
    // there is nothing to check yet.
    if (game::Global::coin() == before) continue;
    counted += game::Global::coin() - before;
    EXPECT_EQ(s.shows(5), CardShows::Buy) << "after coin " << game::Global::coin();
    EXPECT_EQ(store.balanceText->text, std::to_string(game::Global::coin())) << "the store's own counter";
  }
  EXPECT_EQ(counted, 50);
  EXPECT_EQ(game::Global::coin(), 60);
}

TEST(Store, APriceOutOfReachIsDimmedUntilTheCountedCoinsReachIt) {
  StoreScene s;
  // The balance is set before the store opens, so the price is written out here and checked
  // against the store's table below.
  const int price = 100;  // car 1's
  // Starting at 60, the 50 coins of the video end at 110, so the price is crossed partway through
  // the count-up, at the 40th coin.
  game::Global::setCoin(price - 40);
  auto& store = s.openStore();
  ASSERT_EQ(store.coinValue[1], price);
  // If both colours were equal, the helper below could not tell a dimmed price from a normal one.
  ASSERT_FALSE(store.priceShortColor == store.priceColor) << "the two looks differ";
  // Reads the dimmed look from the price text and from the button's tint, expects both to agree,
  // and returns the text's answer.
  auto dimmed = [&](int car) {
    const bool text = s.card(car).coinValueText->color == store.priceShortColor;
    const bool art = s.card(car).buyButton->get<eng::ui::Image>()->color == store.buyShortTint;
    EXPECT_EQ(text, art) << "card " << car << ": the price and its button agree";
    return text;
  };
  EXPECT_TRUE(dimmed(1));
  EXPECT_TRUE(dimmed(5));

  s.sdk->video->loaded = true;
  ASSERT_TRUE(game::AdsManager::inst->showRewardVideo("ForCoin"));
  s.sdk->events().post([&] { s.sdk->video->onAdRewarded.raise({"coins", 10}); });
  for (int frame = 0; frame < 80 && game::Global::coin() < price + 10; ++frame) {
    s.step();
    // Checked after every frame, so the look has to change together with the balance: still dimmed
    // at 99 coins, normal at 100.
    EXPECT_EQ(dimmed(1), game::Global::coin() < price) << "at " << game::Global::coin() << " coins";
  }
  EXPECT_EQ(game::Global::coin(), price + 10);
  EXPECT_FALSE(dimmed(1));
  // Car 2 costs more than the final 110 coins, so the refresh must judge each card by its own
  // price.
  EXPECT_TRUE(dimmed(2));
}

// A stored choice outside the cars on offer names no sprite and no trail
// colours: everywhere it reads as car 0.
class OutOfRangeChoice : public testing::TestWithParam<int> {};

TEST_P(OutOfRangeChoice, ReadsAsCarZeroEverywhere) {
  // The choice is stored before the scene is built, so the home picture and the car meet the bad
  // value on their very first dressing.
  PreparedStore prepared([] { settings().setInt(game::keys::MasterSelectItem, GetParam()); });
  StoreScene s(prepared.config());
  EXPECT_EQ(s.homePicture(), "Sprite/Car/0-thum");
  EXPECT_EQ(s.carSprite(), "Sprite/Car/0");
  auto& store = s.openStore();
  EXPECT_EQ(store.currentSelectedCar, 0);
  EXPECT_EQ(s.cards(), "UBBBBB");
  // Checked again because opening the store reads the choice too, and must not redress the home
  // screen with the bad number.
  EXPECT_EQ(s.homePicture(), "Sprite/Car/0-thum");
  EXPECT_TRUE(sameGradient(trailOf(s.car().object(), 1), store.carTrailColor[0]));
  EXPECT_EQ(settings().getInt(game::keys::MasterSelectItem), GetParam()) << "reading it does not rewrite it";
}
// -1 and 6 lie just outside the cars 0 to 5, 10 is the first number with two digits, and the last
// two are the ends of the int range.
INSTANTIATE_TEST_SUITE_P(Table, OutOfRangeChoice, testing::Values(-1, 6, 10, INT_MAX, INT_MIN),
                         [](const testing::TestParamInfo<int>& c) {
                           // Test names cannot hold a minus sign, so it is spelled out. The
                           // absolute value is taken in 64 bits because that of INT_MIN does not
                           // fit an int: it becomes "minus_2147483648".
                           return (c.param < 0 ? "minus_" : "") + std::to_string(std::abs(int64_t(c.param)));
                         });

struct OwnedCase {
  const char* name;
  const char* stored;
  const char* cards;  // as StoreScene::cards() shows them
};

// Lets googletest name the case in its messages; without it the struct would be printed as raw
// bytes.
void PrintTo(const OwnedCase& c, std::ostream* os) { *os << c.name; }

class DamagedOwnedList : public testing::TestWithParam<OwnedCase> {};

TEST_P(DamagedOwnedList, OnlyCarDigitsCountAsOwned) {
  const OwnedCase& c = GetParam();
  PreparedStore prepared([&c] { settings().setString(game::keys::MasterBuyItem, c.stored); });
  StoreScene s(prepared.config());
  s.openStore();
  EXPECT_EQ(s.cards(), c.cards);
  // Buying still works and keeps the real digits.
  game::Global::setCoin(100000);
  // No row of the table owns car 5, so its buy button is there to press in every case.
  s.buy(5);
  EXPECT_EQ(s.shows(5), CardShows::Select);
  std::string stored = storedOwnedCars();
  // Buying rewrites the list without the stray characters, so "0a3" has lost its letter by now,
  // and the new car's digit stands last.
  EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
  EXPECT_EQ(stored.back(), '5');
}
// Each character is read on its own: "-1 +2" means cars 1 and 2, and car 0 is in use even though
// the text does not name it. Digits 7 to 9 match no card. The NonAscii text is split before the 4
// because a hex escape takes in every hex digit that follows, so "\xa94" would be read as one
// escape.
INSTANTIATE_TEST_SUITE_P(Table, DamagedOwnedList,
                         testing::Values(OwnedCase{"Letters", "0a3", "UBBSBB"}, OwnedCase{"Empty", "", "UBBBBB"},
                                         OwnedCase{"SignsAndSpaces", "-1 +2", "USSBBB"},
                                         OwnedCase{"NonAscii",
                                                   "0\xc3\xa9"
                                                   "4",
                                                   "UBBBSB"},
                                         OwnedCase{"DigitsPastTheCars", "0789", "UBBBBB"}),
                         [](const testing::TestParamInfo<OwnedCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

// The code finds the cards and a card's parts by child positions; the screen must keep them there.
TEST(StoreLayout, TheScreenKeepsItsPartsWhereTheCodeLooksForThem) {
  StoreScene s;
  auto& store = s.openStore();
  auto& root = store.object();
  // This path leads from the store's root to the object that holds the cards. Wrapping or
  // reordering a panel along it moves the cards away from where they are looked up.
  EXPECT_EQ(root.child(0)->child(1)->child(0)->child(0), store.storeItemParent.get());
  auto& c = s.card(3);
  auto& box = c.object();
  // The order inside a card is picture, in-use marker, buy button, select button. The price text
  // sits deeper, under the buy button's second child.
  EXPECT_EQ(c.carImage->object().siblingIndex(), 0);
  EXPECT_EQ(box.child(1), c.currentUsing.get());
  EXPECT_EQ(box.child(2), c.buyButton.get());
  EXPECT_EQ(box.child(3), c.selectBtn.get());
  EXPECT_EQ(&c.coinValueText->object(), box.child(2)->child(1)->child(0));
  EXPECT_EQ(c.myNumber, 3);
  // The cards stand side by side without covering one another.
  auto a = eng::ui::canvasRect(s.card(0).object()), b = eng::ui::canvasRect(s.card(1).object()),
       below = eng::ui::canvasRect(s.card(2).object());
  // Card 1 starts past the right edge of card 0, and card 2 starts below card 0's bottom edge,
  // with y growing downwards.
  EXPECT_GT(b.x, a.x + a.w);
  EXPECT_GT(below.y, a.y + a.h);
  auto controls = s.h.controls();
  // Six cards give five buy buttons, since car 0 is owned and shows none.
  EXPECT_EQ(std::count(controls.begin(), controls.end(), "buyButton"), 5) << "every price can be pressed";
  EXPECT_EQ(std::count(controls.begin(), controls.end(), "closeStoreBtn"), 1);
}

}  // namespace
}  // namespace economy_test

namespace economy_test {
namespace {

TEST(StoreInLevels, ChoosingACarInTheLevelSceneDressesTheLevelCarAndItsTrails) {
  StoreScene s;
  game::Global::setCoin(5000);
  s.world().loadScene("Level");
  s.step(2);
  auto* level = game::LevelMnager::inst.get();
  ASSERT_NE(level, nullptr);
  // The level scene opens the store through its own manager; openStore() would tap the home
  // screen's button, which belongs to the other scene.
  level->StoreActive();
  s.step();
  auto* store = s.store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->balanceText->text, "5000");
  s.buy(4);
  s.select(4);
  EXPECT_EQ(game::Global::coin(), 5000 - store->coinValue[4]);
  EXPECT_EQ(store->balanceText->text, std::to_string(game::Global::coin())) << "the level scene's labels refresh";
  // The level car belongs to a different manager than the endless one but keeps its trails at the
  // same child positions, 1 and 2.
  auto& car = game::LevelPlayerManager::inst->object();
  EXPECT_EQ(car.get<eng::SpriteRenderer>()->sprite->path, "Sprite/Car/4");
  EXPECT_TRUE(sameGradient(trailOf(car, 1), store->carTrailColor[4]));
  EXPECT_TRUE(sameGradient(trailOf(car, 2), store->carTrailColor[4]));
  ASSERT_TRUE(s.h.tap("closeStoreBtn"));
  EXPECT_FALSE(s.store());

  // Back home, the home picture and the endless car follow the same choice.
  s.world().loadScene(0);
  // These frames carry out the scene change. The store and car taken above belong to the level
  // scene, so they must not be used from here on.
  s.step(2);
  EXPECT_EQ(s.homePicture(), "Sprite/Car/4-thum");
  EXPECT_EQ(s.carSprite(), "Sprite/Car/4");
}

}  // namespace
}  // namespace economy_test
