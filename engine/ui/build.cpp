/*
 * Builds UI trees from code. The Place functions turn margins, rows and columns into anchors,
 * pivot, position and size; object() creates a child, gives it a RectTransform through makeUi()
 * and applies the Place. The image, text and rawImage helpers add their component on top of that,
 * and button() and slider() are composed from them, with the background image's object as parent
 * of the other parts. Components come back by reference so that the caller can adjust them
 * further.
 */
#include "engine/ui/build.h"

#include <algorithm>

#include "engine/ui/event_system.h"

namespace eng::ui {

void Place::applyTo(RectTransform& rt) const {
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
}

// The pivot equals the anchor, so position is the gap between matching points: with anchor x = 1
// and position x = -10, the right edge stays 10 units inside the parent's right edge.
Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }

Place fill(Margins m) {
  Place p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  // The anchors span the parent, so size is a difference from the parent's size and position is
  // half the difference of the margins. Left 30 and right 10 give position 10 and size -40: in a
  // parent 200 wide the rectangle runs from 30 to 190.
  p.position = {(m.left - m.right) * 0.5f, (m.top - m.bottom) * 0.5f};
  p.size = {-(m.left + m.right), -(m.top + m.bottom)};
  return p;
}

// Stretches across the parent's width with a fixed height. The margin counts once per side, so
// sideMargin 20 gives a size.x of -40, and the centred pivot keeps both sides equal.
Place row(float anchorY, float y, float height, float sideMargin) {
  return {{0, anchorY}, {1, anchorY}, {0.5f, anchorY}, {0, y}, {-2 * sideMargin, height}};
}

Place column(float anchorX, float x, float width, float margin) {
  return {{anchorX, 0}, {anchorX, 1}, {anchorX, 0.5f}, {x, 0}, {width, -2 * margin}};
}

RectTransform& makeUi(GameObject& o) {
  o.isUi = true;
  // Its world position is read through the UI from now on.
  o.world().system<EventSystem>();
  // A RectTransform already there is kept with its values, so calling this twice on one object
  // does not add a second.
  if (auto* rt = o.get<RectTransform>()) return *rt;
  return o.add<RectTransform>();
}

GameObject& canvas(World& world, const std::string& name, int sortOrder, GameObject* parent) {
  GameObject& o = world.create(name, parent);
  fill().applyTo(makeUi(o));
  o.add<Canvas>(sortOrder);
  return o;
}

// Creates the object without a parent and, unlike canvas(), adds no Canvas component.
GameObject& root(World& world, const std::string& name, const Place& place) {
  GameObject& o = world.create(name);
  place.applyTo(makeUi(o));
  return o;
}

GameObject& object(GameObject& parent, const std::string& name, const Place& place) {
  GameObject& o = parent.world().create(name, &parent);
  place.applyTo(makeUi(o));
  return o;
}

GameObject& anchored(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  return object(parent, name, at(anchor, position, size));
}

GameObject& stretch(GameObject& parent, const std::string& name, Margins margins) {
  return object(parent, name, fill(margins));
}

Image& image(GameObject& parent, const std::string& name, const Place& place, const Panel& look) {
  auto& img = object(parent, name, place).add<Image>(look.color);
  img.cornerRadius = look.cornerRadius;
  img.outlineColor = look.outline;
  img.outlineWidth = look.outlineWidth;
  img.shadow = look.shadow;
  return img;
}

Image& image(GameObject& parent, const std::string& name, const Place& place, Color color, float cornerRadius) {
  return image(parent, name, place, Panel{.color = color, .cornerRadius = cornerRadius});
}

Image& image(GameObject& parent, const std::string& name, const Place& place, SpriteRef sprite, Color tint) {
  auto& img = object(parent, name, place).add<Image>(std::move(sprite));
  img.color = tint;
  // Sprites keep their proportions inside the place by default; button() turns this off again for
  // its background.
  img.preserveAspect = true;
  return img;
}

Image& image(GameObject& parent, const std::string& name, const Place& place, const std::string& spritePath,
             Color tint) {
  return image(parent, name, place, Resources::get().sprite(spritePath), tint);
}

RawImage& rawImage(GameObject& parent, const std::string& name, const Place& place, SpriteRef texture) {
  return object(parent, name, place).add<RawImage>(std::move(texture));
}

Text& text(GameObject& parent, const std::string& name, const Place& place, std::string s, float fontSize,
           const TextLook& look) {
  auto& t = object(parent, name, place).add<Text>(std::move(s), fontSize);
  t.color = look.color;
  t.align = look.align;
  t.bold = look.bold;
  t.outlineColor = look.outline;
  t.outlineWidth = look.outlineWidth;
  t.shadowColor = look.shadow;
  t.shadowOffset = look.shadowOffset;
  return t;
}

Text& text(GameObject& parent, const std::string& name, const Place& place, std::string s, float fontSize, Color color,
           TextAlign align) {
  return text(parent, name, place, std::move(s), fontSize, TextLook{.color = color, .align = align});
}

// The background image's object is the button itself: Button is added to it, and the icon and
// label become its children.
Button& button(GameObject& parent, const std::string& name, const Place& place, const ButtonStyle& style,
               std::function<void()> onClick) {
  Image* background = nullptr;
  if (style.sprite) {
    background = &image(parent, name, place, style.sprite, style.color);
    // The sprite has to fill the whole place, even if that stretches it.
    background->preserveAspect = false;
  } else {
    background = &image(parent, name, place,
                        Panel{style.color, style.cornerRadius, style.outline, style.outlineWidth, style.shadow});
  }
  GameObject& o = background->object();
  auto& b = o.add<Button>(std::move(onClick));
  constexpr float kPadding = 20;
  bool labelled = !style.label.empty();
  if (style.icon) {
    // Next to a label the icon sits at the left edge after the padding; alone it is centred.
    Place iconPlace = labelled ? at(Left, {kPadding, 0}, style.iconSize) : at(Center, {0, 0}, style.iconSize);
    // The icon lies over the background, so it is taken out of raycasts to leave the hit to the
    // button's own image.
    image(o, "icon", iconPlace, style.icon).raycastTarget = false;
  }
  if (labelled) {
    // The label starts where the icon ends: an icon 40 wide gives left = 20 + 40 = 60.
    float left = style.icon ? kPadding + style.iconSize.x : kPadding;
    text(o, "label", fill({left, 0, kPadding, 0}), style.label, style.fontSize,
         TextLook{.color = style.labelColor, .shadow = style.labelShadow, .shadowOffset = {0, 2}});
  }
  return b;
}

Slider& slider(GameObject& parent, const std::string& name, const Place& place, const SliderStyle& style) {
  // A negative cornerRadius asks for fully rounded ends: a place 24 high gets radius 12. This
  // reads size.y as the height, which holds only for a place that does not stretch vertically.
  float radius = style.cornerRadius >= 0 ? style.cornerRadius : place.size.y * 0.5f;
  Image& track = image(parent, name, place, style.track, radius);
  GameObject& o = track.object();
  auto& s = o.add<Slider>();
  s.interactable = style.interactable;
  s.wholeNumbers = style.wholeNumbers;

  float p = style.padding;
  // Subtracting the padding keeps the fill's corners parallel to the track's (radius 12 and
  // padding 3 give 9), and max stops at square corners when the padding is larger than the radius.
  Image& fillImage = image(o, "fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * p, -2 * p}}, style.fill,
                           std::max(0.0f, radius - p));
  fillImage.raycastTarget = false;
  s.fill = fillImage.object().ref();
  if (style.handle) {
    Image& h = image(o, "handle", at({0, 0.5f}, {0, 0}, {style.handleSize, style.handleSize}),
                     Panel{.color = style.handleColor,
                           .cornerRadius = style.handleSize * 0.5f,
                           .shadow = {{0, 0, 0, 0.3f}, {0, 3}, 6}});
    // at() set the pivot to the anchor {0, 0.5}, the handle's left edge; moving it to the middle
    // centres the handle on its anchor point.
    h.object().get<RectTransform>()->pivot = {0.5f, 0.5f};
    s.handle = h.object().ref();
  }
  // Range and then value are set last, when fill and handle are already attached, so the starting
  // value is applied with all of them in place.
  s.setRange(style.minValue, style.maxValue);
  s.setValueWithoutNotify(style.value);
  return s;
}

// Adds the component to o itself and creates no child.
CanvasGroup& group(GameObject& o, float alpha) {
  auto& g = o.add<CanvasGroup>();
  g.alpha = alpha;
  return g;
}

}  // namespace eng::ui
