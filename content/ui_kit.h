#pragma once
// Terse builders for the game's screens: every UI object in one call, in the
// game's own look (glossy buttons, white rounded cards, bold outlined text).
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace content::kit {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::World;

// The points of a parent rect, as the UI builders name them.
namespace anchor {
using eng::ui::Bottom, eng::ui::BottomLeft, eng::ui::BottomRight, eng::ui::Center, eng::ui::Left, eng::ui::Right,
    eng::ui::Top, eng::ui::TopLeft, eng::ui::TopRight;
}  // namespace anchor

namespace palette {
inline const Color Ink = Color::hex(0x2B2F3A);
inline const Color Card = Color::hex(0xFFFFFF);
inline const Color Dim = Color::hex(0x11131A, 0.62f);
inline const Color Gold = Color::hex(0xFFC93A);
inline const Color Green = Color::hex(0x5CBB4C);
inline const Color Blue = Color::hex(0x3384F2);
inline const Color Orange = Color::hex(0xFF8A3D);
inline const Color Red = Color::hex(0xE8423F);
inline const Color Purple = Color::hex(0x8B5CF6);
inline const Color Sky = Color::hex(0x74B9E8);
}  // namespace palette

// A UI object placed at an anchor of its parent, with its pivot at that anchor.
GameObject& node(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, Vec2 size);
// A UI object stretched over its parent, inset by a margin.
GameObject& fill(World& w, GameObject& parent, const std::string& name, float margin = 0);

// A solid rounded rectangle with a soft shadow (cards, badges, dimmers).
eng::ui::Image& card(GameObject& o, Color color, float radius, bool shadow = true);
// A picture from the art.
eng::ui::Image& picture(GameObject& o, const std::string& spritePath, bool keepAspect = true);
// A bold label; outlined when outline is true.
eng::ui::Text& label(GameObject& o, const std::string& text, float size, Color color = Color{1, 1, 1, 1},
                     bool outline = true);

// A glossy button from the art ("Sprite/UI/button", "buttonBlue", "buttonOrange") with a caption.
GameObject& textButton(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, Vec2 size,
                       const std::string& art, const std::string& caption, std::function<void()> onClick);
// A round coloured button with a white icon ("Sprite/Slicing/<icon>"). Returns the button object;
// the icon image is its child 0.
GameObject& iconButton(World& w, GameObject& parent, const std::string& name, Vec2 at, Vec2 position, float size,
                       Color color, const std::string& icon, std::function<void()> onClick);
// Marks a control as its screen's main one: the keyboard and gamepad focus starts there.
GameObject& mainControl(GameObject& control);
// A modal panel: a dimmer stretched over `parent` (named `name`; the card's
// parent) holding a white card of `size`; with a title, a ribbon across the
// card's top carries it. Returns the card.
GameObject& modalCard(World& w, GameObject& parent, const std::string& name, Vec2 size, const std::string& title);
// A notice strip across the top of the screen: a dark card with a coloured
// accent down its left side and one line of text (named `textName`), which
// presses go through; `height` holds as many lines as the text needs. Returns
// the strip; its text is the strip's last child.
GameObject& noticeStrip(World& w, GameObject& parent, const std::string& name, const std::string& textName,
                        Color accent, float height = 120);
// A coin counter: coin icon and a number on a dark pill. Returns the number label.
eng::ui::Text& coinCounter(World& w, GameObject& parent, const std::string& name, const std::string& valueName, Vec2 at,
                           Vec2 position, GameObject** counterObject = nullptr);

}  // namespace content::kit
