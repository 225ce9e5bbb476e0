// The coin-video dialog: a white card under a ribbon title, a message, a row of
// coins and two buttons. Its texts are the home screen's offer; the store
// writes its own over the title, the message and the dismiss button, which it
// finds by their child positions (panel 0: title, 1: message, 2: dismiss with
// its label at 0, 3: watch video), so that order is fixed.
#include "content/economy_screens.h"
#include "content/economy_values.h"
#include "content/ui_kit.h"
#include "game/economy/not_enough_coin_dilog.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

void registerNotEnoughCoinDialog() {
  Resources::get().registerTemplate("Prefab/Screen/NotEnoughCoin", [](World& w) {
    auto& dialog = root(w, "NotEnoughCoin");
    card(dialog, palette::Dim, 0, false);
    auto& dilog = dialog.add<game::NotEnoughCoinDilog>();
    dilog.closeAfterWatch = values::kNotEnoughCoinCloseAfterWatch;
    dilog.watchCaption = "WATCH";
    dilog.loadingCaption = "VIDEO LOADING…";
    Ref<game::NotEnoughCoinDilog> self(&dilog);

    // 0: the panel.
    auto& panel = node(w, dialog, "Panel", anchor::Center, {0, -40}, {600, 560});
    card(panel, palette::Card, 48);
    // 0: the title, on the ribbon.
    auto& title = node(w, panel, "Title", anchor::Top, {0, -34}, {560, 128});
    picture(title, "Sprite/UI/ribbon", false);
    auto& titleText = label(title, "FREE COINS", 34);  // small enough for the store's longer title to sit on the band
    titleText.outlineWidth = 3;
    // 1: the message.
    auto& message = node(w, panel, "Message", anchor::Top, {0, 124}, {500, 120});
    label(message, "WATCH A SHORT VIDEO AND EARN 50 COINS!", 32, palette::Ink, false);
    // 2: dismiss; 3: watch the video.
    mainControl(textButton(w, panel, "closeDialogBtn", anchor::Bottom, {-150, -40}, {230, 100}, "Sprite/UI/buttonBlue",
                           "LATER", [self] {
                             if (auto* d = self.get()) d->CloseDialog();
                           }));
    auto& watch = textButton(w, panel, "watchVideoBtn", anchor::Bottom, {124, -40}, {290, 100}, "Sprite/UI/button",
                             dilog.watchCaption, [self] {
                               if (auto* d = self.get()) d->WatchVideoAd();
                             });
    // Without a video to show it is plainly out of use: grey and faded, its caption saying why.
    auto* watchButton = watch.get<Button>();
    watchButton->disabledGrey = 1;
    watchButton->disabledTint = {0.85f, 0.85f, 0.85f, 0.55f};
    auto* caption = watch.child(0)->get<RectTransform>();
    caption->stretch(70, 4, 10, 16);  // room for the video icon on the left
    auto& video = node(w, watch, "VideoIcon", anchor::Left, {22, -8}, {56, 56});
    video.get<RectTransform>()->pivot = {0, 0.5f};
    picture(video, "Sprite/Slicing/video");

    // The prize the video pays, and how.
    auto& prize = node(w, panel, "Prize", anchor::Top, {0, 262}, {540, 110});
    auto& coin = node(w, prize, "Coin", anchor::Left, {0, 0}, {84, 84});
    coin.get<RectTransform>()->pivot = {0, 0.5f};
    picture(coin, "Sprite/Coin");
    auto& amount = node(w, prize, "Amount", anchor::Left, {100, 0}, {440, 100});
    amount.get<RectTransform>()->pivot = {0, 0.5f};
    auto& amountText = label(amount, "WATCH A VIDEO: +50 COINS", 40, palette::Gold);
    amountText.align = TextAlign::Left;
    amountText.shrinkToFit = true;
    return &dialog;
  });
}

}  // namespace content
