// What the player sees of the endless scene's screens, measured as the
// screenshot renderer draws them: every label stays on one line inside its
// rect, even with the largest numbers the game can show, and the cards of the
// dialogs are laid out clean: their content starts at the top edge, and no
// caption sits on or near an edge (an offer that hangs below a card lies wholly
// outside it).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/settings.h"
#include "engine/render/render_system.h"
#include "engine/sdl/software_target.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/keys.h"
#include "game/ui/closable_screen.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

using eng::GameObject;
using eng::ui::Rect;

// Draws nothing but keeps every text it is asked to draw; measures text as the
// software renderer does, so a text fits here exactly when it fits in a shot.
class TextRecorder : public eng::RenderBackend {
 public:
  struct Drawn {
    std::string text;
    eng::PixelRect box;
    eng::TextStyle style;
  };
  std::vector<Drawn> texts;

  eng::Vec2 outputSize() const override { return {720, 1280}; }
  void beginFrame(eng::Color) override { texts.clear(); }
  void setClip(const eng::PixelRect&) override {}
  void drawTriangles(const eng::SpriteRef&, eng::Vec2, const std::vector<eng::DrawVertex>&,
                     const std::vector<int>&) override {}
  void drawText(const std::string& text, const eng::PixelRect& box, const eng::TextStyle& style) override {
    texts.push_back({text, box, style});
  }
  eng::Vec2 measureText(const std::string& text, const eng::TextStyle& style) override {
    return measure_.measureText(text, style);
  }
  void endFrame() override {}

 private:
  eng::sdl::SoftwareTarget measure_{8, 8};
};

std::string describe(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
  return out.str();
}

// Every text the frame draws is no wider than its rect: it neither wraps nor runs out.
void expectTextsOnOneLine(UiScene& s) {
  TextRecorder frame;
  s.world().system<eng::RenderSystem>().draw(frame);
  ASSERT_FALSE(frame.texts.empty());
  for (const auto& t : frame.texts) {
    const float width = frame.measureText(t.text, t.style).x;
    EXPECT_LE(width, t.box.w + 0.5f) << "\"" << t.text << "\" at " << t.style.sizePx << " px is " << width
                                     << " px wide in a rect of " << t.box.w;
  }
}

// Where a label's glyphs are drawn on the canvas (canvas units are the
// recorder's pixels): its line, in the style it is drawn in, placed in its rect
// by its alignment and centred vertically.
Rect glyphs(TextRecorder& measure, const GameObject& o, const eng::ui::Text& t) {
  const Rect box = eng::ui::canvasRect(o);
  const eng::Vec2 size = measure.measureText(t.text, t.drawnStyle(measure, 1, box.size()));
  float x = box.x + (box.w - size.x) * 0.5f;
  if (t.align == eng::TextAlign::Left) x = box.x;
  if (t.align == eng::TextAlign::Right) x = box.x + box.w - size.x;
  return {x, box.y + (box.h - size.y) * 0.5f, size.x, size.y};
}

void forEachShown(GameObject& root, const std::function<void(GameObject&)>& fn) {
  if (!root.activeInHierarchy()) return;
  fn(root);
  for (auto* c : root.children()) forEachShown(*c, fn);
}

// Whether a label is drawn on a background of its own (a button's face, the
// title ribbon): its glyphs lie inside the nearest picture or panel above it.
bool onItsOwnBackground(const GameObject& o, const Rect& g, const GameObject& card) {
  for (const GameObject* a = o.parent(); a && a != &card; a = a->parent())
    if (a->get<eng::ui::Image>()) {
      const Rect b = eng::ui::canvasRect(*a);
      return g.x >= b.x && g.y >= b.y && g.x + g.w <= b.x + b.w && g.y + g.h <= b.y + b.h;
    }
  return false;
}

// A dialog's card: its content starts at its top edge (a title ribbon, or the
// first line close under the rounded corner), and each caption on the card's
// own face lies either inside it, clear of its edges, or wholly outside it.
void expectCardLaidOutClean(GameObject& card) {
  constexpr float kTopBand = 48;  // the card's corner radius
  constexpr float kEdgeClearance = 16;
  TextRecorder measure;
  const Rect c = eng::ui::canvasRect(card);
  float contentTop = c.y + c.h;
  forEachShown(card, [&](GameObject& o) {
    if (&o == &card) return;
    if (auto* img = o.get<eng::ui::Image>(); img && img->enabled() && img->color.a > 0)
      contentTop = std::min(contentTop, eng::ui::canvasRect(o).y);
    auto* t = o.get<eng::ui::Text>();
    if (!t || !t->enabled() || t->text.empty()) return;
    const Rect g = glyphs(measure, o, *t);
    contentTop = std::min(contentTop, g.y);
    if (onItsOwnBackground(o, g, card)) return;
    const bool outside = g.y >= c.y + c.h || g.y + g.h <= c.y || g.x >= c.x + c.w || g.x + g.w <= c.x;
    const bool clear = g.x >= c.x + kEdgeClearance && g.y >= c.y + kEdgeClearance &&
                       g.x + g.w <= c.x + c.w - kEdgeClearance && g.y + g.h <= c.y + c.h - kEdgeClearance;
    EXPECT_TRUE(outside || clear) << "\"" << t->text << "\" " << describe(g) << " sits on the edge of the card "
                                  << describe(c);
  });
  EXPECT_LE(contentTop - c.y, kTopBand) << "an empty band across the top of the card " << describe(c);
}

// The store a long-time player may have: every number at its largest.
PreparedStore largestNumbers() {
  return PreparedStore([] {
    eng::Settings::get().setInt(game::keys::Coin, INT_MAX);
    eng::Settings::get().setInt(game::keys::HighScore, INT_MAX);
  });
}

TEST(ScreenLayout, TheHomeScreenShowsTheLargestCoinsAndBestScoreInTheirBoxes) {
  auto store = largestNumbers();
  UiScene s(store.config());
  ASSERT_EQ(s.ui().homeHighscoreText.get()->text, "2147483647");
  ASSERT_EQ(s.ui().homeCoinText.get()->text, "2147483647");
  expectTextsOnOneLine(s);
}

TEST(ScreenLayout, AReadyRunsStartControlReadsOnOneLine) {
  UiScene s;
  ASSERT_TRUE(s.h.tap("homePlayBtn"));
  ASSERT_TRUE(game::isShown(s.ui().playBtn));
  expectTextsOnOneLine(s);
}

TEST(ScreenLayout, TheRunsScoreAndTheGameOverCardHoldTheLargestNumbers) {
  auto store = largestNumbers();
  UiScene s(store.config());
  s.startRun();
  s.ui().score = INT_MAX - 1000;
  s.stepFor(1.5);  // the score clock writes its label
  ASSERT_EQ(s.ui().scoreText.get()->text.substr(0, 7), "2147482");
  expectTextsOnOneLine(s);

  s.crashNextFrame();
  ASSERT_TRUE(s.runUntilGameOverPanel());
  s.stepFor(1);  // the card's labels are filled and its tweens done
  expectTextsOnOneLine(s);
  expectCardLaidOutClean(*s.ui().gameOverPanel->findChild("Card"));
}

TEST(ScreenLayout, TheExitDialogAndSettingsCardsAreLaidOutClean) {
  UiScene s;
  s.pressBack();
  ASSERT_TRUE(game::isShown(s.ui().exitScreen));
  expectTextsOnOneLine(s);
  expectCardLaidOutClean(*s.ui().exitScreen->findChild("Card"));
  s.pressBack();  // asked again: the dialog stays
  ASSERT_TRUE(s.h.tap("exitNoBtn"));

  game::setShown(s.ui().settingScreen, true);
  s.step();
  expectTextsOnOneLine(s);
  expectCardLaidOutClean(*s.ui().settingScreen->findChild("Card"));
}

}  // namespace
}  // namespace ui_test
