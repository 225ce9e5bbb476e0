// The more-games panel ("Prefab/Screen/MoreGamePanel") and its list entry
// ("GameDetail"). The panel's children keep the places MoreGames relies on:
// child 1 is the list's window, its child 0 the viewport and that one's
// child 0 the content the entries go in.
#include "content/more_games_panel.h"

#include "content/more_games_values.h"
#include "content/ui_kit.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_view.h"
#include "game/promo/game_detail_handler.h"
#include "game/promo/more_games.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;
namespace v = values::promo;

namespace {

const Color kEntryCard = Color::hex(0xF1F4F9);
const Color kSoftInk = Color::hex(0x6B7080);

std::optional<std::string>& serviceUrlOverride() {
  static std::optional<std::string> url;
  return url;
}

// A word link: a caption that is a button, with a transparent face to catch presses.
GameObject& textLink(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, Vec2 size,
                     const std::string& caption, std::function<void()> onClick) {
  auto& o = node(w, parent, name, at, position, size);
  o.add<Image>(Color(1, 1, 1, 0));
  o.add<Button>(std::move(onClick));
  auto& t = label(fill(w, o, "Caption"), caption, 28, palette::Blue, false);
  t.bold = false;
  return o;
}

GameObject* buildPanel(World& w) {
  auto& root = w.create("MoreGamePanel");
  root.add<RectTransform>().stretch(0, 0, 0, 0);
  card(root, palette::Dim, 0, false);  // dims the home screen and keeps presses off it
  auto& panel = root.add<game::MoreGames>();
  panel.ServiceURL = serviceUrlOverride().value_or(v::kServiceUrl);
  panel.privecyPolicyLink = v::kPrivacyUrl;
  panel.listDelay = v::kListDelay;
  panel.entriesPerFrame = v::kEntriesPerFrame;
  panel.iconLookAhead = v::kIconLookAhead;
  panel.spinnerTurn = v::kSpinnerTurn;
  panel.requestTimeout = v::kRequestTimeout;

  // Child 0: the card, its title, the close button and the privacy link.
  auto& box = node(w, root, "Card", anchor::Center, {0, 20}, {660, 1040});  // clear of the coin counter
  card(box, palette::Card, 48);
  auto& ribbon = node(w, box, "Ribbon", anchor::Top, {0, -40}, {620, 128});
  picture(ribbon, "Sprite/UI/ribbon", false);
  label(fill(w, ribbon, "Title", 20), "MORE GAMES", 52);
  auto& subtitle = node(w, box, "Subtitle", anchor::Top, {0, 96}, {600, 40});
  label(subtitle, "More fun from the makers of Skivo", 28, kSoftInk, false).bold = false;
  iconButton(w, box, "closeMoreGamesBtn", anchor::TopRight, {10, -10}, 84, palette::Red, "close",
             [&panel] { panel.DestroyThis(); });
  textLink(w, box, "privacyBtn", anchor::Bottom, {0, -34}, {320, 56}, "Privacy Policy",
           [&panel] { panel.OpenPrivecyPolicy(); });

  // Child 1: the list's window -> viewport -> content.
  auto& window = node(w, root, "GameList", anchor::Center, {0, 56}, {620, 800});
  window.add<Image>(Color(1, 1, 1, 0));  // catches presses between entries, for dragging
  window.add<RectMask>();
  auto& viewport = fill(w, window, "Viewport");
  auto& content = node(w, viewport, "content", anchor::Top, {0, 0}, {620, 0});
  auto& rt = *content.get<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 0};
  auto& list = content.add<VerticalLayout>();
  list.spacing = v::kEntrySpacing;
  list.padding = 6;
  auto& scroll = window.add<ScrollRect>();
  scroll.content = content.ref();
  scroll.wheelStep = v::kWheelStep;
  scroll.keyStep = v::kKeyStep;

  // Child 2: what shows when there is nothing to list.
  auto& error = node(w, root, "errorText", anchor::Center, {0, 20}, {560, 360});
  auto& badge = node(w, error, "Badge", anchor::Top, {0, 0}, {150, 150});
  card(badge, Color::hex(0xDCE3EE), 75, false).raycastTarget = false;
  auto& glyph = node(w, badge, "Glyph", anchor::Center, {0, 0}, {84, 84});
  picture(glyph, "Sprite/Slicing/moreGames").color = Color::hex(0x9AA6BA);
  label(node(w, error, "Message", anchor::Top, {0, 190}, {560, 60}), "No games to show", 40, palette::Ink, false);
  label(node(w, error, "Hint", anchor::Top, {0, 250}, {560, 90}), "Check your connection and try again later.", 28,
        kSoftInk, false)
      .bold = false;
  error.setActive(false);
  panel.errorText = error.ref();

  // Child 3: the spinner, shown while the list loads; it turns about its centre.
  auto& spinner = node(w, root, "loaderImage", anchor::Center, {0, 20}, {110, 110});
  picture(spinner, "Sprite/Splash/spinner").color = palette::Blue;  // the white art, tinted to show on the card
  panel.loaderImage = spinner.ref();
  return &root;
}

GameObject* buildEntry(World& w) {
  auto& entry = w.create("GameDetail");
  entry.add<RectTransform>().place(anchor::Top, {0, 0}, {v::kEntryWidth, v::kEntryHeight});
  card(entry, kEntryCard, 28, false);
  auto& button = entry.add<Button>();
  button.pressedScale = 0.98f;
  auto& handler = entry.add<game::GameDetailHandler>();
  handler.firstRetryDelay = v::kFirstIconRetry;
  handler.maxRetryDelay = v::kMaxIconRetry;
  handler.iconTimeout = v::kIconTimeout;

  // Children 0, 1 and 2: icon, name, description (GameDetailHandler finds them there).
  auto& icon = node(w, entry, "gameIcon", anchor::Left, {20, 0}, {136, 136});
  icon.get<RectTransform>()->pivot = {0, 0.5f};
  auto& raw = icon.add<RawImage>(Resources::get().sprite("Sprite/UI/gameIcon"));
  raw.raycastTarget = false;

  auto& name = node(w, entry, "gameName", anchor::TopLeft, {176, 22}, {292, 52});
  name.get<RectTransform>()->pivot = {0, 0};
  auto& nameText = label(name, "", v::kNameSize, palette::Ink, false);
  nameText.align = TextAlign::Left;
  nameText.shrinkToFit = true;  // one line: smaller for a long name, then cut with an ellipsis
  nameText.smallestFontSize = v::kSmallestNameSize;
  nameText.ellipsis = true;

  auto& description = node(w, entry, "gameDescription", anchor::TopLeft, {176, 78}, {292, 84});
  description.add<RectMask>();  // a long description stays inside its entry
  description.get<RectTransform>()->pivot = {0, 0};
  auto& descriptionText = label(description, "", v::kDescriptionSize, kSoftInk, false);
  descriptionText.align = TextAlign::Left;
  descriptionText.bold = false;
  descriptionText.fromTop = true;  // its first lines, the last cut with an ellipsis where the box ends
  descriptionText.ellipsis = true;

  // The install button's face; presses belong to the whole entry.
  auto& install = node(w, entry, "Install", anchor::Right, {-18, 0}, {112, 62});
  install.get<RectTransform>()->pivot = {1, 0.5f};
  card(install, palette::Green, 33, false).raycastTarget = false;
  label(fill(w, install, "Caption"), "GET", 30);
  return &entry;
}

}  // namespace

void setPromoServiceUrl(std::optional<std::string> url) { serviceUrlOverride() = std::move(url); }

void registerMoreGamesTemplates() {
  auto& r = Resources::get();
  r.registerTemplate("Prefab/Screen/MoreGamePanel", buildPanel);
  r.registerTemplate("GameDetail", buildEntry);
}

}  // namespace content
