// The daily wheel: a panel under a ribbon title with the wheel, its pointer and
// hub, a spin button and a close button. The twelve sectors carry the coins of
// values::kWheelSectorCoins as labels that turn with the wheel.
#include <cmath>
#include <numbers>

#include "content/economy_screens.h"
#include "content/economy_values.h"
#include "content/ui_kit.h"
#include "game/economy/fortune_wheel_manager.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

namespace {
constexpr float kWheelSize = 540;
constexpr float kLabelRadius = 168;  // canvas units from the wheel's centre
constexpr float kHubSize = 170;
// The red face inside the hub art's gold ring, as a share of the hub.
constexpr float kHubFace = 0.6f;
inline const Color kHubRed = Color::hex(0xE5463F);

// The coins of sector i, upright, where the sector lies on the wheel at rest.
void sectorLabel(World& w, GameObject& wheel, size_t i, int coins) {
  float deg = 30.0f * static_cast<float>(i);  // clockwise from 12 o'clock
  float rad = deg * std::numbers::pi_v<float> / 180.0f;
  Vec2 at{kLabelRadius * std::sin(rad), -kLabelRadius * std::cos(rad)};  // canvas y grows downward
  auto& o = node(w, wheel, "Prize" + std::to_string(i), anchor::Center, at, {120, 60});
  label(o, std::to_string(coins), 42);
}
}  // namespace

void registerDailySpin() {
  Resources::get().registerTemplate("Prefab/Screen/DailySpin", [](World& w) {
    auto& panelRoot = root(w, "DailySpin");
    auto& wheelManager = panelRoot.add<game::FortuneWheelManager>();
    wheelManager.prizes = values::kWheelPrizes;
    wheelManager.defaultPrize = values::kWheelDefaultPrize;
    wheelManager.spinSeconds = values::kWheelSpinSeconds;
    wheelManager.extraTurns = values::kWheelExtraTurns;
    wheelManager.prizePopScale = values::kWheelPrizePopScale;
    wheelManager.prizePopSeconds = values::kWheelPrizePopSeconds;
    Ref<game::FortuneWheelManager> self(&wheelManager);
    auto spin = [self] {
      if (auto* m = self.get()) m->TurnWheel();
    };

    auto& panel = node(w, panelRoot, "Panel", anchor::Top, {0, 150},
                       {660, 930});  // the spin button right under the wheel
    card(panel, palette::Card, 48);
    auto& ribbon = node(w, panel, "Ribbon", anchor::Top, {0, -34}, {600, 128});
    picture(ribbon, "Sprite/UI/ribbon", false);
    label(fill(w, ribbon, "Title", 20), "DAILY SPIN", 52);
    label(node(w, panel, "Hint", anchor::Top, {0, 110}, {600, 50}), "One free spin every day!", 32, palette::Ink,
          false);

    // Turned about its centre.
    auto& wheel = node(w, panel, "Circle", anchor::Top, {0, 180 + kWheelSize / 2}, {kWheelSize, kWheelSize});
    wheel.get<RectTransform>()->pivot = {0.5f, 0.5f};
    picture(wheel, "Sprite/Wheel/wheel");
    for (size_t i = 0; i < values::kWheelSectorCoins.size(); ++i)
      sectorLabel(w, wheel, i, values::kWheelSectorCoins[i]);
    wheelManager.Circle = wheel.ref();

    // The pointer and the hub stay still over the turning wheel.
    auto& pointer = node(w, panel, "Pointer", anchor::Top, {0, 150}, {72, 96});
    picture(pointer, "Sprite/Wheel/pointer");
    auto& hub = node(w, panel, "Hub", anchor::Top, {0, 180 + kWheelSize / 2 - kHubSize / 2}, {kHubSize, kHubSize});
    picture(hub, "Sprite/Wheel/center");
    // The hub is the second spin button; its caption goes with the button once the wheel turns.
    auto& hubButton = fill(w, hub, "TurnButton2");
    hubButton.add<Image>(Color(1, 1, 1, 0));
    hubButton.add<Button>(spin);
    // While it is a button, a plain red face covers the star, so the caption
    // reads on its own; the star shows again as the wheel turns.
    auto& face = node(w, hubButton, "Face", anchor::Center, {0, 0}, {kHubSize * kHubFace, kHubSize * kHubFace});
    card(face, kHubRed, kHubSize * kHubFace * 0.5f, false).raycastTarget = false;
    label(fill(w, face, "Caption", 6), "SPIN", 40).shrinkToFit = true;
    wheelManager.TurnButton2 = hubButton.ref();

    // Where the spin button was, once the day's spin is used.
    auto& comeBack = node(w, panel, "comeBackNote", anchor::Bottom, {0, -50}, {600, 120});
    label(comeBack, "Next free spin tomorrow!", 38, palette::Ink, false);
    wheelManager.comeBackNote = comeBack.ref();
    // The same place while the wheel turns, so the card has no empty band under it.
    auto& turning = node(w, panel, "spinningNote", anchor::Bottom, {0, -50}, {600, 120});
    label(turning, "Good luck!", 44, palette::Orange, false);
    wheelManager.spinningNote = turning.ref();
    auto& turn = mainControl(
        textButton(w, panel, "TurnButton1", anchor::Bottom, {0, -40}, {400, 130}, "Sprite/UI/button", "SPIN", spin));
    wheelManager.TurnButton1 = turn.ref();
    // The prize's own moment: the coins won, over the wheel while they count up.
    auto& badge = node(w, panel, "prizeBadge", anchor::Top, {0, 180 + kWheelSize / 2}, {380, 180});
    badge.get<RectTransform>()->pivot = {0.5f, 0.5f};
    auto& plate = card(badge, palette::Ink, 40);
    plate.outlineColor = palette::Gold;
    plate.outlineWidth = 6;
    auto& won = node(w, badge, "Won", anchor::Top, {0, 14}, {340, 100});
    wheelManager.prizeText = Ref<Text>(&label(won, "", 84, palette::Gold));
    label(node(w, badge, "Coins", anchor::Bottom, {0, -14}, {340, 50}), "COINS", 36);
    wheelManager.prizeBadge = badge.ref();

    auto& back = iconButton(w, panel, "backButton", anchor::TopRight, {16, -16}, 88, palette::Red, "close", [self] {
      if (auto* m = self.get()) m->CloseDailySpin();
    });
    back.get<RectTransform>()->pivot = {1, 0};
    wheelManager.backButton = back.ref();
    return &panelRoot;
  });
}

}  // namespace content
