/*
 * Builds UI objects in layers: one pair of helpers makes a placed or stretched object, the next
 * puts a single image or text on it, and the rest combine those into buttons, panels, strips and
 * counters. Each function hands back a reference, so callers go on adjusting what they got.
 * Children are created in a fixed order, which matters because screens look some of them up by
 * position.
 */
#include "content/ui_kit.h"

namespace content::kit {

using namespace eng;
using namespace eng::ui;

// The world is the parent's; kit builders all take it so that screens read alike.
GameObject& node(World&, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, Vec2 size) {
  return anchored(parent, name, at, position, size);
}

GameObject& fill(World&, GameObject& parent, const std::string& name, float margin) {
  return stretch(parent, name, Margins::all(margin));
}

// raycastTarget stays at the image's default, so a caller that wants presses to pass clears it on
// the returned image.
Image& card(GameObject& o, Color color, float radius, bool shadow) {
  auto& img = o.add<Image>(color);
  img.cornerRadius = radius;
  if (shadow) {
    img.shadow.color = Color(0, 0, 0, 0.22f);
    img.shadow.offset = {0, 8};
    img.shadow.softness = 14;
  }
  return img;
}

GameObject& noticeStrip(World& w, GameObject& parent, const std::string& name, const std::string& textName,
                        Color accent, float height) {
  auto& strip = node(w, parent, name, anchor::Top, {0, 24}, {680, height});
  card(strip, palette::Ink, 24).raycastTarget = false;  // a press goes through to the screen under it
  auto& side = node(w, strip, "Accent", anchor::Left, {0, 0}, {14, height});
  card(side, accent, 7, false).raycastTarget = false;
  auto& text = fill(w, strip, textName, 18);
  // Replaces the even inset of 18 set by fill(); the wider 36 keeps the text clear of the 14-wide
  // accent.
  text.get<RectTransform>()->stretch(36, 12, 24, 12);
  label(text, "", 28, palette::Card, false);
  return strip;
}

// The returned card is a child of the dimmer, so hiding the card alone leaves the dimmer covering
// the parent; hide the card's parent to close the whole modal.
GameObject& modalCard(World& w, GameObject& parent, const std::string& name, Vec2 size, const std::string& title) {
  auto& dimmer = fill(w, parent, name);
  card(dimmer, palette::Dim, 0, false);
  auto& box = node(w, dimmer, "Card", anchor::Center, {0, 0}, size);
  card(box, palette::Card, 48);
  if (!title.empty()) {
    // Offsets grow downward, so -30 lifts the ribbon over the card's top edge; a 600-wide card
    // gets a ribbon 560 wide.
    auto& ribbon = node(w, box, "Ribbon", anchor::Top, {0, -30}, {size.x - 40, 128});
    picture(ribbon, "Sprite/UI/ribbon", false);
    label(fill(w, ribbon, "Title", 20), title, 52);
  }
  return box;
}

Image& picture(GameObject& o, const std::string& spritePath, bool keepAspect) {
  auto& img = o.add<Image>();
  img.sprite = Resources::get().sprite(spritePath);
  img.color = {1, 1, 1, 1};
  img.preserveAspect = keepAspect;
  // Art laid over a button must not take the press; textButton() adds its face image directly
  // because of this line.
  img.raycastTarget = false;
  return img;
}

Text& label(GameObject& o, const std::string& text, float size, Color color, bool outline) {
  auto& t = o.add<Text>(text, size);
  t.color = color;
  if (outline) {
    t.outlineColor = Color(0.1f, 0.11f, 0.16f, 0.85f);
    // Below about 29 the outline holds at 2, so small text keeps a visible edge; at 52 it is 3.64.
    t.outlineWidth = std::max(2.0f, size * 0.07f);
    t.shadowColor = Color(0, 0, 0, 0.25f);
    t.shadowOffset = {0, size * 0.08f};
  }
  return t;
}

GameObject& textButton(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, Vec2 size,
                       const std::string& art, const std::string& caption, std::function<void()> onClick) {
  auto& b = node(w, parent, name, at, position, size);
  auto& img = b.add<Image>();
  img.sprite = Resources::get().sprite(art);
  b.add<Button>(std::move(onClick));
  auto& cap = w.create("Caption", &b);
  cap.add<RectTransform>().stretch(10, 4, 10, size.y * 0.16f);  // the face sits above the button's lip
  label(cap, caption, size.y * 0.36f).shrinkToFit = true;       // a caption never wraps off the face
  return b;
}

GameObject& iconButton(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, float size,
                       Color color, const std::string& icon, std::function<void()> onClick) {
  auto& b = node(w, parent, name, at, position, {size, size});
  // At size 88 the radius is 44, which turns the square into a circle, the ring is 4.4 wide and
  // the icon is inset 19.36 a side.
  auto& base = card(b, color, size * 0.5f);
  base.outlineColor = Color(1, 1, 1, 0.9f);
  base.outlineWidth = std::max(3.0f, size * 0.05f);
  b.add<Button>(std::move(onClick));
  auto& glyph = w.create("Icon", &b);
  glyph.add<RectTransform>().stretch(size * 0.22f, size * 0.22f, size * 0.22f, size * 0.22f);
  picture(glyph, "Sprite/Slicing/" + icon);
  return b;
}

Text& coinCounter(World& w, GameObject& parent, const std::string& name, const std::string& valueName, Vec2 at,
                  Vec2 position, GameObject** counterObject) {
  auto& pill = node(w, parent, name, at, position, {220, 72});
  card(pill, Color(0.08f, 0.09f, 0.13f, 0.55f), 36, false);
  pill.get<Image>()->raycastTarget = false;
  auto& icon = node(w, pill, "CoinIcon", anchor::Left, {6, 0}, {60, 60});
  icon.get<RectTransform>()->pivot = {0, 0.5f};
  picture(icon, "Sprite/Slicing/coinSmall");
  auto& value = node(w, pill, valueName, anchor::Left, {76, 0}, {136, 64});
  value.get<RectTransform>()->pivot = {0, 0.5f};
  // Centred in the room right of the icon, so a short number does not leave
  // the pill's right half empty.
  auto& t = label(value, "0", 40, palette::Gold);
  t.shrinkToFit = true;  // a balance of ten digits stays on the pill
  if (counterObject) *counterObject = &pill;
  return t;
}

GameObject& mainControl(GameObject& control) {
  // A control without a Selectable is returned unchanged, so the button has to be added before
  // this call.
  if (auto* c = control.get<eng::ui::Selectable>()) c->focusFirst = true;
  return control;
}

}  // namespace content::kit
