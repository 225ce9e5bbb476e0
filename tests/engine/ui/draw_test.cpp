// Drawing: order, alpha, control feedback, sizes through the letterbox, shapes.
#include <algorithm>

#include "engine/ui/draw.h"
#include "engine/ui/shapes.h"
#include "engine/ui/tooltip.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Draws the fixture's UI straight through ui::drawUi into a recording back end, so a test changes
// the tree, draws, then reads the recorded calls. The 720 x 1280 output gives a letterbox of scale
// 1 with no offset, so recorded positions here equal canvas units.
struct Drawing : UiWorld {
  TextAndTriangleRecordingBackend backend{{720, 1280}};

  void draw() { drawWith(backend); }
  // Old calls are cleared first, so a test sees only its latest draw. References into calls or
  // their vertices do not survive the next draw and must be taken again.
  void drawWith(TextAndTriangleRecordingBackend& b) {
    b.calls.clear();
    // The letterbox is fitted to the back end passed in, which lets one tree be drawn at several
    // output sizes.
    ui::drawUi(events(), b, Letterbox::fit(testcanvas::kSize, b.outputSize()));
  }
  // Paths of the textures drawn, in order.
  std::vector<std::string> textures() const {
    std::vector<std::string> out;
    // Calls that carry no texture are passed over, so plain shapes and text do not disturb a
    // comparison of image order.
    for (auto& c : backend.calls)
      if (c.texture) out.push_back(c.texture->path);
    return out;
  }
  ui::Image& sprite(GameObject& parent, const std::string& name) {
    auto& img = ui::image(parent, name, ui::fill(), fakeSprite(name));
    // With the aspect ignored each sprite covers its whole parent rect, so the sprites overlap and
    // only the draw order tells them apart.
    img.preserveAspect = false;
    return img;
  }
  static float maxAlpha(const TextAndTriangleRecordingBackend::Call& c) {
    float a = 0;
    for (auto& v : c.vertices) a = std::max(a, v.color.a);
    return a;
  }
};

TEST_F(Drawing, ParentsUnderChildrenEarlierSiblingsUnderLaterCanvasesByOrder) {
  // Made before the panel yet expected last in the list: the sort order of 5 decides, not the
  // order of creation.
  auto& overlay = ui::canvas(world, "overlay", 5);
  sprite(overlay, "overlayImage");
  auto& panel = sprite(*root, "panel");
  auto& first = sprite(panel.object(), "first");
  sprite(first.object(), "firstChild");
  sprite(panel.object(), "second");
  auto& hidden = sprite(panel.object(), "hidden");
  hidden.object().setActive(false);
  sprite(*root, "after");
  draw();
  EXPECT_EQ(textures(), (std::vector<std::string>{"panel", "first", "firstChild", "second", "after", "overlayImage"}));

  // Reordering siblings reorders the drawing.
  first.object().setSiblingIndex(1);
  draw();
  // "firstChild" moves along with "first", since a subtree is drawn whole before the next sibling
  // starts.
  EXPECT_EQ(textures(), (std::vector<std::string>{"panel", "second", "first", "firstChild", "after", "overlayImage"}));
}

TEST_F(Drawing, WhatGoesBetweenCanvasesComesBeforeEachByItsOrder) {
  auto& banner = ui::canvas(world, "banner", 900);
  sprite(banner, "bannerImage");
  sprite(*root, "card");
  std::vector<std::string> seen;  // textures drawn and the hooks, in order
  // The hook runs once ahead of each canvas with that canvas's sort order. Noting how many calls
  // exist at that moment shows what had already been drawn.
  ui::drawUi(events(), backend, Letterbox::fit(testcanvas::kSize, backend.outputSize()), [&](int sortOrder) {
    seen.push_back("before " + std::to_string(sortOrder) + " after " + std::to_string(backend.calls.size()));
    backend.setClip({0, 0, 1, 1});  // the hook may leave any clip
  });
  // "after 1" means the card of the order 0 canvas was already recorded when the hook for 900 ran.
  EXPECT_EQ(seen, (std::vector<std::string>{"before 0 after 0", "before 900 after 1"}));
  EXPECT_EQ(textures(), (std::vector<std::string>{"card", "bannerImage"}));
  EXPECT_FLOAT_EQ(backend.clip.w, 720) << "each canvas draws with the game area's clip again";
}

TEST_F(Drawing, CanvasGroupAlphaMultipliesDownTheSubtree) {
  auto& outer = ui::stretch(*root, "outer");
  ui::group(outer, 0.5f);
  auto& inner = ui::stretch(outer, "inner");
  ui::group(inner, 0.4f);
  auto& img = sprite(inner, "img");
  img.color = {1, 1, 1, 0.5f};
  draw();
  ASSERT_EQ(backend.calls.size(), 1u);
  // Both groups and the image's own alpha multiply: 0.5 * 0.4 * 0.5 = 0.1.
  for (auto& v : backend.calls[0].vertices) EXPECT_NEAR(v.color.a, 0.1f, 1e-6);

  // A zero anywhere up the chain makes the product zero, and then no call is made at all, rather
  // than one with transparent vertices.
  outer.get<ui::CanvasGroup>()->alpha = 0;
  draw();
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(Drawing, SpriteQuadCoversTheRectInOutputPixelsThroughTheLetterbox) {
  TextAndTriangleRecordingBackend wide{{1440, 1280}};  // letterbox scale 1, offset 360
  TextAndTriangleRecordingBackend small{{360, 640}};   // scale 0.5
  auto& img = ui::image(*root, "img", ui::at(ui::TopLeft, {100, 200}, {300, 100}), fakeSprite("s", 300, 100));
  img.color = Color::hex(0xff8000);
  drawWith(wide);
  ASSERT_EQ(wide.calls.size(), 1u);
  auto& v = wide.calls[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // Vertex 0 is the top-left corner and vertex 2 the bottom-right. The offset of 360 moves x from
  // 100 to 460, and the right edge from 400 to 760, while y is unchanged.
  EXPECT_EQ(v[0].pos, (Vec2{460, 200}));
  EXPECT_EQ(v[2].pos, (Vec2{760, 300}));
  EXPECT_EQ(v[0].color, Color::hex(0xff8000));
  // The clip begins where the game area does, after the left bar.
  EXPECT_EQ(wide.clip.x, 360);

  drawWith(small);
  // At half scale the bottom-right corner (400, 300) lands on (200, 150).
  EXPECT_EQ(small.calls[0].vertices[2].pos, (Vec2{200, 150}));
  // The size the texture is shown at is passed on in output pixels, so 300 x 100 canvas units
  // become 150 x 50.
  EXPECT_EQ(small.calls[0].texturePixels, (Vec2{150, 50}));
}

TEST_F(Drawing, PreserveAspectFitsAndFillShowsTheLeftPart) {
  auto& img = ui::image(*root, "img", ui::at(ui::TopLeft, {0, 0}, {400, 100}), fakeSprite("s", 100, 100));
  draw();
  auto& v = backend.calls[0].vertices;
  EXPECT_EQ(v[0].pos, (Vec2{150, 0}));  // 100 x 100 centred in 400 x 100
  EXPECT_EQ(v[2].pos, (Vec2{250, 100}));

  img.preserveAspect = false;
  img.type = ui::ImageType::Filled;
  // A quarter of the 400 px width is 100 px, and the texture coordinate stops at 0.25 too, so the
  // picture is cropped and not squeezed.
  img.fillAmount = 0.25f;
  draw();
  auto& f = backend.calls[0].vertices;
  EXPECT_EQ(f[2].pos, (Vec2{100, 100}));
  EXPECT_FLOAT_EQ(f[2].uv.x, 0.25f);
  img.fillAmount = 0;
  draw();
  EXPECT_TRUE(backend.calls.empty());
}

TEST_F(Drawing, TextSizeIsFontSizeTimesTheLetterboxScale) {
  TextAndTriangleRecordingBackend small{{360, 640}};
  auto& label = ui::text(*root, "coinText", ui::at(ui::TopLeft, {20, 40}, {200, 60}), "12", 40,
                         ui::TextLook{.color = {1, 1, 0, 1}, .align = TextAlign::Right, .shadow = {0, 0, 0, 0.5f}});
  label.object().setLocalScale(1.5f);  // pulses about its top-left pivot
  drawWith(small);
  ASSERT_EQ(small.calls.size(), 2u);  // shadow, then the text
  auto& shadow = small.calls[0];
  auto& text = small.calls[1];
  EXPECT_EQ(text.text, "12");
  // The object's own scale multiplies in as well: 40 * 0.5 * 1.5 = 30 px.
  EXPECT_FLOAT_EQ(text.style.sizePx, 40 * 0.5f * 1.5f);
  EXPECT_EQ(text.style.align, TextAlign::Right);
  // The pivot is the top-left corner, so the 1.5 scale leaves the left edge at 20 * 0.5 = 10,
  // while the width grows to 200 * 0.5 * 1.5 = 150.
  EXPECT_FLOAT_EQ(text.box.x, 10);
  EXPECT_FLOAT_EQ(text.box.w, 150);
  EXPECT_GT(shadow.box.y, text.box.y);
  EXPECT_FLOAT_EQ(shadow.style.color.a, 0.5f);

  // An empty label records neither its text nor its shadow.
  label.text = "";
  drawWith(small);
  EXPECT_TRUE(small.calls.empty());
}

TEST_F(Drawing, AShrinkToFitLabelKeepsToOneLineInItsRect) {
  // The fixture's back end measures half the font size per character.
  auto& label = ui::text(*root, "best", ui::at(ui::TopLeft, {0, 0}, {200, 60}), "12", 40,
                         ui::TextLook{.outline = {0, 0, 0, 1}, .outlineWidth = 4});
  label.shrinkToFit = true;
  struct Case {
    const char* text;
    float widestSize;  // the largest font whose line fits 200 px
  };
  // At 40 px a character is 20 px wide, so ten characters fill the 200 px exactly and keep their
  // size. Thirteen would need 260 px, so the font must drop to 200 / (13 * 0.5) = 30.77.
  for (const Case& c :
       {Case{"12", 40}, Case{"1234567890", 40}, Case{"2147483647", 40}, Case{"2147483647999", 30.77f}}) {
    SCOPED_TRACE(c.text);
    label.text = c.text;
    draw();
    // The outline travels in the text's style and not as a call of its own, so one label gives one
    // call.
    ASSERT_EQ(backend.calls.size(), 1u);
    const auto& style = backend.calls[0].style;
    const float width = static_cast<float>(std::string(c.text).size()) * style.sizePx * 0.5f;
    EXPECT_LE(width, 200.5f) << "wider than its rect: it would wrap";
    EXPECT_LE(style.sizePx, c.widestSize + 1e-3f);
    // The chosen font may end up to 3% below the exact fit, but no further.
    EXPECT_GE(style.sizePx, c.widestSize * 0.97f - 1e-3f) << "shrunk more than the rect needs";
    EXPECT_NEAR(style.outlinePx / style.sizePx, 4.0f / 40, 1e-4f) << "the outline shrinks with the font";
  }
  label.text = "2147483647999";
  label.shrinkToFit = false;
  draw();
  EXPECT_FLOAT_EQ(backend.calls[0].style.sizePx, 40) << "a plain label keeps its font and wraps";
}

TEST_F(Drawing, PressedButtonDarkensAndShrinksDisabledOneGreys) {
  int clicks = 0;
  auto& btn = counter(*root, "ok", {360, 640}, {300, 100}, clicks);
  auto& img = *btn.object().get<ui::Image>();
  // A visible shadow would be part of the same vertices and widen the measured extent, so it is
  // made transparent and the image white. The last vertex's red is then the tint itself.
  img.shadow.color = {0, 0, 0, 0};
  img.color = {1, 1, 1, 1};
  auto extent = [](const TextAndTriangleRecordingBackend::Call& c) {
    float x0 = 1e9f, x1 = -1e9f;
    for (auto& v : c.vertices) {
      x0 = std::min(x0, v.pos.x);
      x1 = std::max(x1, v.pos.x);
    }
    return x1 - x0;
  };
  draw();
  float idleWidth = extent(backend.calls[0]);
  EXPECT_FLOAT_EQ(backend.calls[0].vertices.back().color.r, 1);

  press({360, 640});
  draw();
  EXPECT_FLOAT_EQ(backend.calls[0].vertices.back().color.r, btn.pressedTint.r);
  EXPECT_NEAR(extent(backend.calls[0]), idleWidth * btn.pressedScale, 1.5);

  moveTo({360, 1000});  // dragged off: drawn idle again
  draw();
  EXPECT_FLOAT_EQ(backend.calls[0].vertices.back().color.r, 1);
  // The press has to end here, or the draws below would still be made with a pointer held down.
  release({360, 1000});

  // A group that only lets presses through keeps the look; a locked one greys.
  auto& group = ui::group(*root);
  group.blocksRaycasts = false;
  draw();
  EXPECT_FLOAT_EQ(backend.calls[0].vertices.back().color.r, 1);
  // The button's own interactable flag is untouched: the group on the root canvas is enough to
  // lock it.
  group.interactable = false;
  draw();
  EXPECT_FLOAT_EQ(backend.calls[0].vertices.back().color.r, btn.disabledTint.r);
  // A coloured locked button is drained toward grey, not only darkened.
  img.color = {1, 0, 0, 1};
  draw();
  // Pure red has no green, and multiplying by a tint would leave it at zero. Green above 0.1, with
  // red close to it, can only come from mixing toward grey.
  Color locked = backend.calls[0].vertices.back().color;
  EXPECT_LT(locked.r - locked.g, 0.25f);
  EXPECT_GT(locked.g, 0.1f);
}

TEST_F(Drawing, RoundedShadowedButtonStaysInsideItsBoundsWithSoftEdges) {
  auto& panel = ui::image(*root, "panel", ui::at(ui::TopLeft, {100, 100}, {200, 80}),
                          ui::Panel{.color = {0.2f, 0.6f, 1, 1},
                                    .cornerRadius = 30,
                                    .outline = {0, 0, 0.5f, 1},
                                    .outlineWidth = 4,
                                    .shadow = {{0, 0, 0, 0.3f}, {0, 8}, 10}});
  (void)panel;
  draw();
  ASSERT_EQ(backend.calls.size(), 1u);
  auto& c = backend.calls[0];
  // The indices form a triangle list, so they come in threes and each must name an existing
  // vertex.
  ASSERT_EQ(c.indices.size() % 3, 0u);
  for (int i : c.indices) ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < c.vertices.size());
  int transparentEdge = 0;
  bool outline = false, body = false;
  for (auto& v : c.vertices) {
    // Body within half a pixel of its rect; the shadow reaches further down.
    EXPECT_GE(v.pos.x, 100 - 5.5f);
    EXPECT_LE(v.pos.x, 300 + 5.5f);
    // The shadow sits 8 px lower and spreads 5 px, so its top is near y 103. The highest vertices
    // are therefore the body's own soft edge.
    EXPECT_GE(v.pos.y, 100 - 0.5f);
    // The lowest reach is the rect's bottom at 180, plus the 8 px offset, half of the blur of 10,
    // and half a pixel of soft edge.
    EXPECT_LE(v.pos.y, 180 + 8 + 5.5f);
    // Zero alpha marks the outer rim that the colours fade out to, which is what makes the edges
    // soft.
    if (v.color.a == 0) ++transparentEdge;
    if (v.color == Color(0, 0, 0.5f, 1)) outline = true;
    if (v.color == Color(0.2f, 0.6f, 1, 1)) body = true;
  }
  EXPECT_GT(transparentEdge, 0);
  EXPECT_TRUE(outline);
  EXPECT_TRUE(body);
  // Corners are cut: no vertex sits at the rect's very corner.
  for (auto& v : c.vertices) EXPECT_FALSE(std::abs(v.pos.x - 100) < 1 && std::abs(v.pos.y - 100) < 1);
}

TEST(RoundedContour, PointsLieOnTheCornerArcs) {
  std::vector<Vec2> pts;
  ui::roundedContour(pts, {0, 0, 100, 60}, 20, 4);
  // Four segments make five points per corner, and four corners make 20.
  ASSERT_EQ(pts.size(), 20u);
  EXPECT_NEAR(pts[0].x, 0, 1e-4);  // left end of the top-left arc
  EXPECT_NEAR(pts[0].y, 20, 1e-4);
  EXPECT_NEAR(pts[4].x, 20, 1e-4);  // its top end
  EXPECT_NEAR(pts[4].y, 0, 1e-4);
  // The first five points belong to the top-left corner, whose arc is centred one radius in from
  // both sides, at (20, 20).
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR((pts[i] - Vec2{20, 20}).length(), 20, 1e-3);
  // A radius beyond half the short side is clamped to it (a pill).
  ui::roundedContour(pts, {0, 0, 100, 60}, 500, 4);
  // Half of the short side is 30, so the arc starts at y 30. The second call replaces the points
  // of the first.
  EXPECT_NEAR(pts[0].y, 30, 1e-4);
}

TEST_F(Drawing, RawImageShowsItsUvRectAndNothingWithoutATexture) {
  auto& raw = ui::rawImage(*root, "gameIcon", ui::at(ui::TopLeft, {0, 0}, {100, 100}));
  draw();
  EXPECT_TRUE(backend.calls.empty());
  raw.texture = fakeSprite("icon");
  // The right half of the texture: u starts at 0.5 and ends at 0.5 + 0.5 = 1.
  raw.uvRect = {0.5f, 0, 0.5f, 1};
  draw();
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_FLOAT_EQ(backend.calls[0].vertices[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(backend.calls[0].vertices[2].uv.x, 1);
}

TEST_F(Drawing, CanvasIsDrawnAsARenderLayer) {
  auto rec = std::make_shared<TextAndTriangleRecordingBackend>();
  // This test goes through the render system's own frame and not the fixture's draw(), so it shows
  // that the canvas is hooked up as a layer.
  world.system<RenderSystem>().setBackend(rec);
  sprite(*root, "shown");
  frame();
  ASSERT_FALSE(rec->calls.empty());
  EXPECT_EQ(rec->calls.back().texture->path, "shown");
}

// A mouse resting over a control: only a mouse, only with no press held, only
// a control that takes presses; it draws a little larger.
TEST_F(Drawing, AMouseRestingOverAControlThatTakesPressesHoversIt) {
  int clicks = 0;
  auto& b = counter(*root, "b", {360, 640}, {200, 100}, clicks);
  // Each call draws again and spans the vertices of every call, so it gives the width as the
  // control looks at that moment.
  auto width = [&] {
    draw();
    float lo = 1e9f, hi = -1e9f;
    for (auto& c : backend.calls)
      for (auto& v : c.vertices) lo = std::min(lo, v.pos.x), hi = std::max(hi, v.pos.x);
    return hi - lo;
  };
  const float plain = width();
  moveTo({360, 640});
  EXPECT_EQ(events().hovered(), nullptr) << "a touch left there does not hover";
  // The same position is sent again with only this flag changed, so the flag alone accounts for
  // the hover.
  world.input.pointerHovers = true;
  moveTo({360, 640});
  EXPECT_EQ(events().hovered(), &b);
  EXPECT_NEAR(width(), plain * b.hoverScale, 0.5f);
  world.input.pointerDown({360, 640});
  frame();
  EXPECT_EQ(events().hovered(), nullptr) << "held down, it shows pressed instead";
  release({360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events().hovered(), &b);
  b.interactable = false;
  frame();
  EXPECT_EQ(events().hovered(), nullptr) << "a locked control does not answer the mouse";
  // Unlocked again before the pointer leaves, so the last check fails to hover because of the
  // position and not the lock.
  b.interactable = true;
  moveTo({40, 40});
  EXPECT_EQ(events().hovered(), nullptr);
}

TEST_F(Drawing, ATooltipSitsAboveItsControlOrBelowNearTheTop) {
  int clicks = 0;
  auto& low = counter(*root, "low", {360, 1100}, {100, 100}, clicks);
  // Centred at y 40 and 80 high, its top touches the canvas's top edge, which leaves no room for a
  // tooltip above it.
  auto& high = counter(*root, "high", {360, 40}, {80, 80}, clicks);
  const Letterbox lb = Letterbox::fit(testcanvas::kSize, backend.outputSize());
  ui::drawTooltip(low, backend, lb);
  EXPECT_TRUE(backend.calls.empty()) << "no tooltip, nothing drawn";
  for (auto* control : {&low, &high}) {
    control->tooltip = "Buy and choose cars";
    backend.calls.clear();
    ui::drawTooltip(*control, backend, lb);
    auto text = std::find_if(backend.calls.begin(), backend.calls.end(), [](auto& c) { return c.isText; });
    ASSERT_NE(text, backend.calls.end());
    EXPECT_EQ(text->text, "Buy and choose cars");
    // This rect is in canvas units and the text box in output pixels. They can be compared only
    // because the letterbox scale is 1 here.
    const ui::Rect r = ui::canvasRect(control->object());
    if (control == &low) {
      EXPECT_LE(text->box.y + text->box.h, r.y) << "above the control";
    } else {
      EXPECT_GE(text->box.y, r.y + r.h) << "below a control at the top";
    }
    EXPECT_GE(text->box.x, 0);
  }
}

}  // namespace
}  // namespace uitest
