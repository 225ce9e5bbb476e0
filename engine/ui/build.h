#pragma once
// Terse builders for UI layouts in code. Each call creates one object under a
// parent, marks it as a UI object, places it and adds its widgets.
//
//   GameObject& root = ui::canvas(world, "MainCanvas");
//   GameObject& home = ui::stretch(root, "HomeScreen");
//   ui::Text& best = ui::text(home, "homeHighscoreText", ui::at(ui::Top, {0, 180}, {600, 80}), "0", 56);
//   ui::button(home, "homePlayBtn", ui::at(ui::Center, {0, 220}, {380, 130}),
//              {.color = Color::hex(0x5CBB4C), .label = "PLAY"}, [] { /* start */ });
//
// Placement is in canvas units, y down; see rect_transform.h. With ui::at the
// anchor and the pivot are one point, so ui::at(ui::TopLeft, {20, 20}, size)
// is 20 units in from the top-left corner, ui::at(ui::BottomRight, {-20, -20},
// size) 20 units in from the bottom-right one, and ui::at(ui::Center, {0, 0},
// size) centred.
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace eng::ui {

// Points of the parent rect, as fractions (y down).
inline constexpr Vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0};
inline constexpr Vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vec2 BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};

struct Margins {
  float left = 0, top = 0, right = 0, bottom = 0;
  static constexpr Margins all(float m) { return {m, m, m, m}; }
};

// Where an object goes in its parent.
struct Place {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 position{0, 0}, size{100, 100};
  void applyTo(RectTransform& rt) const;
};
// Fixed size at an offset from an anchor point that is also the pivot.
Place at(Vec2 anchor, Vec2 position, Vec2 size);
// Stretched over the parent, inset by margins.
Place fill(Margins margins = {});
// Full parent width (less side margins), a fixed height at a vertical anchor
// (0 top .. 1 bottom) that is also the pivot: a top bar is row(0, 0, 120).
Place row(float anchorY, float y, float height, float sideMargin = 0);
// Full parent height (less top/bottom margins), a fixed width at a horizontal anchor.
Place column(float anchorX, float x, float width, float margin = 0);

// Makes an existing object a UI object (it gets a RectTransform if it has none).
RectTransform& makeUi(GameObject& o);

// A root canvas: the whole canvas, drawn by sortOrder.
GameObject& canvas(World& world, const std::string& name, int sortOrder = 0, GameObject* parent = nullptr);
// The root of a screen template, without a parent yet: it is put under a canvas
// when instantiated (world.instantiate(template, parent)).
GameObject& root(World& world, const std::string& name, const Place& place = fill());
// A plain UI object (a panel, a group, a position marker).
GameObject& object(GameObject& parent, const std::string& name, const Place& place);
GameObject& anchored(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
GameObject& stretch(GameObject& parent, const std::string& name, Margins margins = {});

struct Panel {
  Color color{1, 1, 1, 1};
  float cornerRadius = 0;
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
  Shadow shadow{};
};
// A solid fill, optionally rounded, outlined and shadowed.
Image& image(GameObject& parent, const std::string& name, const Place& place, const Panel& look);
Image& image(GameObject& parent, const std::string& name, const Place& place, Color color, float cornerRadius = 0);
// A sprite, by resource path or reference, at its own aspect.
Image& image(GameObject& parent, const std::string& name, const Place& place, SpriteRef sprite,
             Color tint = {1, 1, 1, 1});
Image& image(GameObject& parent, const std::string& name, const Place& place, const std::string& spritePath,
             Color tint = {1, 1, 1, 1});
RawImage& rawImage(GameObject& parent, const std::string& name, const Place& place, SpriteRef texture = nullptr);

struct TextLook {
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
  bool bold = true;
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
  Color shadow{0, 0, 0, 0};
  Vec2 shadowOffset{0, 3};
};
Text& text(GameObject& parent, const std::string& name, const Place& place, std::string text, float fontSize,
           const TextLook& look = {});
Text& text(GameObject& parent, const std::string& name, const Place& place, std::string text, float fontSize,
           Color color, TextAlign align = TextAlign::Center);

struct ButtonStyle {
  Color color = Color::hex(0x5CBB4C);  // the fill, or the tint of `sprite`
  SpriteRef sprite{};                  // background art instead of a rounded fill
  float cornerRadius = 28;
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
  Shadow shadow{{0, 0, 0, 0.28f}, {0, 6}, 10};  // for fills only
  std::string label{};                          // a child "label" when not empty
  float fontSize = 40;
  Color labelColor{1, 1, 1, 1};
  Color labelShadow{0, 0, 0, 0.3f};
  SpriteRef icon{};  // a child "icon" when set: centred, or left of the label
  Vec2 iconSize{64, 64};
};
// A button: its own object has the background image and the Button; the icon
// and label children, when asked for, come in that order.
Button& button(GameObject& parent, const std::string& name, const Place& place, const ButtonStyle& style,
               std::function<void()> onClick = {});

struct SliderStyle {
  Color track = Color::hex(0x3A3D44, 0.55f);
  Color fill = Color::hex(0x5CBB4C);
  float cornerRadius = -1;  // below 0: half the height (a pill)
  float padding = 4;        // the fill sits this far inside the track
  bool handle = false;
  Color handleColor{1, 1, 1, 1};
  float handleSize = 48;
  float minValue = 0, maxValue = 1, value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
};
// A slider: the track image and the Slider on its object, children "fill" and
// (with a handle) "handle".
Slider& slider(GameObject& parent, const std::string& name, const Place& place, const SliderStyle& style = {});

CanvasGroup& group(GameObject& o, float alpha = 1);

}  // namespace eng::ui
