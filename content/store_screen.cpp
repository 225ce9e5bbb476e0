// The car store: a dimmed backdrop, a white panel under a ribbon with a grid of
// six car cards, the balance in the top corner and a close button. The code
// finds the card container at root child 0 / 1 / 0 / 0 and a card's parts by
// their child positions, so the order of the children below is fixed.
#include <string>

#include "content/car_trails.h"
#include "content/economy_screens.h"
#include "content/economy_values.h"
#include "content/ui_kit.h"
#include "content/values.h"
#include "engine/ui/grid_layout.h"
#include "game/economy/store_item_handler.h"
#include "game/economy/store_manager.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

namespace {

constexpr Vec2 kCardSize{280, 270};
constexpr float kCardGap = 16;
constexpr int kColumns = 2;
constexpr Vec2 kCardButton{236, 78};
const Color kCardFace = Color::hex(0xF3F5FA);

// A left-aligned label on a button's face.
Text& buttonCaption(World& w, GameObject& button, const std::string& name, Vec2 position, Vec2 size,
                    const std::string& text, float fontSize) {
  auto& o = node(w, button, name, anchor::Left, position, size);
  o.get<RectTransform>()->pivot = {0, 0.5f};
  auto& t = label(o, text, fontSize);
  t.align = TextAlign::Left;
  return t;
}

}  // namespace

GameObject* buildStoreCard(World& w) {
  auto& box = root(w, "StoreItem", at(TopLeft, {0, 0}, kCardSize));
  card(box, kCardFace, 30).outlineColor = Color::hex(0xDCE1EC);
  box.get<Image>()->outlineWidth = 3;

  // 0: the car's badge.
  picture(node(w, box, "carImage", anchor::Top, {0, 6}, {134, 134}), "Sprite/Car/0-thum");

  // 1: the in-use marker.
  auto& inUse = node(w, box, "currentUsing", anchor::Bottom, {0, -12}, kCardButton);
  card(inUse, palette::Green, 39, false).raycastTarget = false;
  auto& check = node(w, inUse, "Check", anchor::Left, {22, 0}, {44, 44});
  check.get<RectTransform>()->pivot = {0, 0.5f};
  picture(check, "Sprite/Slicing/check");
  buttonCaption(w, inUse, "Caption", {78, 0}, {150, 60}, "IN USE", 30);

  // 2: the buy button: a coin, then the price label inside its own holder.
  auto& buy = node(w, box, "buyButton", anchor::Bottom, {0, -12}, kCardButton);
  buy.add<Image>().sprite = Resources::get().sprite("Sprite/UI/buttonOrange");
  buy.add<Button>();
  auto& coin = node(w, buy, "CoinIcon", anchor::Left, {30, -6}, {48, 48});
  coin.get<RectTransform>()->pivot = {0, 0.5f};
  picture(coin, "Sprite/Slicing/coinSmall");
  auto& priceBox = node(w, buy, "Price", anchor::Left, {86, -6}, {140, 60});
  priceBox.get<RectTransform>()->pivot = {0, 0.5f};
  auto& price = fill(w, priceBox, "coinValueText");
  label(price, "0", 34).align = TextAlign::Left;

  // 3: the select button.
  textButton(w, box, "selectBtn", anchor::Bottom, {0, -12}, kCardButton, "Sprite/UI/buttonBlue", "SELECT", {});

  // 4: the car's name, clear of the focus ring around the button under it.
  auto& name = node(w, box, "CarName", anchor::Top, {0, 138}, {260, 30});
  label(name, "", 26, palette::Ink, false);  // written by the store as it makes the card

  box.add<game::StoreItemHandler>();
  return &box;
}

void registerStoreScreen() {
  Resources::get().registerTemplate("Prefab/Screen/StoreScreen", [](World& w) {
    auto& screen = root(w, "StoreScreen");
    card(screen, palette::Dim, 0, false);  // catches presses meant for the home screen beneath

    // 0: the panel; its child 1 / 0 / 0 holds the cards.
    auto& panel = node(w, screen, "Panel", anchor::Top, {0, 150}, {640, 980});
    card(panel, palette::Card, 48);
    auto& ribbon = node(w, panel, "Ribbon", anchor::Top, {0, -34}, {600, 128});
    picture(ribbon, "Sprite/UI/ribbon", false);
    label(fill(w, ribbon, "Title", 20), "CAR STORE", 52);
    const float gridW = kColumns * kCardSize.x + (kColumns - 1) * kCardGap;
    const int rows = (values::kCarCount + kColumns - 1) / kColumns;
    const float gridH = static_cast<float>(rows) * kCardSize.y + static_cast<float>(rows - 1) * kCardGap;
    auto& garage = node(w, panel, "Garage", anchor::Top, {0, 112}, {gridW, gridH});
    auto& viewport = fill(w, garage, "Viewport");
    auto& cards = fill(w, viewport, "Cards");
    auto& grid = cards.add<GridLayout>();
    grid.cellSize = kCardSize;
    grid.spacing = {kCardGap, kCardGap};
    grid.columns = kColumns;

    iconButton(w, panel, "closeStoreBtn", anchor::TopRight, {16, -16}, 88, palette::Red, "close", {})
        .get<RectTransform>()
        ->pivot = {1, 0};
    GameObject* pill = nullptr;
    auto& balance = coinCounter(w, screen, "StoreCoins", "balanceText", anchor::TopLeft, {24, 28}, &pill);

    auto& store = screen.add<game::StoreManager>();
    store.itemCount = values::kCarCount;
    store.coinValue = values::kCarPrices;
    store.carNames.assign(values::kCarNames.begin(), values::kCarNames.end());
    store.carTrailColor = carTrailGradients();
    store.storeItem = Template("", buildStoreCard);
    store.storeItemParent = cards.ref();
    store.balanceText = Ref<Text>(&balance);
    // A price out of reach is washed out, its figure faded, so the cars within reach stand out.
    store.priceShortColor = {1, 1, 1, 0.75f};
    store.buyShortTint = {0.8f, 0.8f, 0.8f, 0.45f};
    eng::Ref<game::StoreManager> self(&store);
    panel.findChild("closeStoreBtn")->get<Button>()->onClick = [self] {
      if (auto* s = self.get()) s->CloseStore();
    };
    return &screen;
  });
}

}  // namespace content
