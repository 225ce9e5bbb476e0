// Labels against long texts: laid out once while nothing changes, never more
// than their rect shows, one line shrunk then cut, a block from its top.
#include <algorithm>

#include "engine/ui/draw.h"
#include "engine/ui/text_fit.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Counts what the labels ask the back end to measure.
struct MeasureCountingBackend : TextAndTriangleRecordingBackend {
  // The fixture's draw() resets measures, so it covers one draw, but longestMeasured keeps its
  // maximum over the back end's whole life.
  size_t measures = 0, longestMeasured = 0;
  // The result still comes from the base class, so counting does not change any layout.
  Vec2 measureText(const std::string& text, const TextStyle& style) override {
    ++measures;
    longestMeasured = std::max(longestMeasured, text.size());
    return TextAndTriangleRecordingBackend::measureText(text, style);
  }
};

// Draws labels through ui::drawUi into the counting back end, so a test can check both what was
// drawn and how much measuring it took. Each test has a back end of its own.
struct Labels : UiWorld {
  MeasureCountingBackend backend;

  // The texts drawn, in order.
  std::vector<TextAndTriangleRecordingBackend::Call> draw() {
    backend.calls.clear();
    backend.measures = 0;
    ui::drawUi(events(), backend, Letterbox::fit(testcanvas::kSize, backend.outputSize()));
    // Returned by value, so a test can keep the result of one draw while it makes another.
    return backend.calls;
  }
  ui::Text& label(const std::string& text, Vec2 size, float fontSize) {
    return ui::text(*root, "label", ui::at(ui::TopLeft, {100, 100}, size), text, fontSize);
  }
  // Wrapped text reaches the back end with its line breaks in it, so the lines are the breaks plus
  // one.
  static int lines(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }
  static bool endsWithEllipsis(const std::string& s) {
    const std::string e = ui::kEllipsis;
    // The size check must come first: for a shorter string the subtraction would wrap around and
    // compare would throw.
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
  }
};

TEST_F(Labels, ALabelDrawnAgainUnchangedIsNotLaidOutAgain) {
  // 46 characters need 782 px at size 34 and still 598 px at 26, far over the 292 px rect, so the
  // first draw has to both shrink and cut.
  auto& t = label("Coin Catcher: catch every coin before it lands", {292, 52}, 34);
  t.shrinkToFit = true;
  t.ellipsis = true;
  t.smallestFontSize = 26;
  draw();
  EXPECT_GT(backend.measures, 0u);
  const auto again = draw();
  EXPECT_EQ(backend.measures, 0u) << "the same text in the same rect";
  ASSERT_EQ(again.size(), 1u);
  t.color = {1, 0, 0, 1};
  draw();
  EXPECT_EQ(backend.measures, 0u) << "a new colour needs no new layout";
  t.text = "Sky Hopper";
  EXPECT_EQ(draw().at(0).text, "Sky Hopper");
  EXPECT_GT(backend.measures, 0u);
  // Only the rect changes here, not the text, so a stored layout has to depend on the size as
  // well.
  t.object().get<ui::RectTransform>()->sizeDelta.x = 100;
  draw();
  EXPECT_GT(backend.measures, 0u) << "a new size is laid out anew";
}

// A label that leads with an icon: the two placed as one group by the
// label's alignment, the text in the room the icon leaves.
TEST_F(Labels, ALeadIconAndItsTextArePlacedTogetherByTheAlignment) {
  struct Case {
    TextAlign align;
    // Icon, gap and text make a group 50 + 10 + 60 = 120 wide. Centred it starts at 100 + (300 -
    // 120) / 2 = 190, and right-aligned at 400 - 120 = 280.
    float iconLeft;  // output pixels; the label's rect starts at 100 and is 300 wide
  } cases[] = {{TextAlign::Center, 190}, {TextAlign::Left, 100}, {TextAlign::Right, 280}};
  auto& t = label("987", {300, 60}, 40);  // 60 px wide on this back end
  t.leadIcon = fakeSprite("trophy", 200, 100);
  // leadSize sets the longer side, and the other follows from the picture's own shape.
  t.leadSize = 50;  // a wide icon: 50 x 25
  t.leadGap = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    t.align = c.align;
    const auto calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_FALSE(calls[0].isText);
    ASSERT_TRUE(calls[0].texture);
    EXPECT_EQ(calls[0].texture->path, "trophy");
    const auto& v = calls[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].pos.x, c.iconLeft);
    EXPECT_FLOAT_EQ(v[2].pos.x - v[0].pos.x, 50);
    EXPECT_FLOAT_EQ(v[2].pos.y - v[0].pos.y, 25) << "at its own aspect";
    EXPECT_FLOAT_EQ(v[0].pos.y, 100 + (60 - 25) / 2.0f) << "centred down the rect";
    ASSERT_TRUE(calls[1].isText);
    EXPECT_FLOAT_EQ(calls[1].box.x, c.iconLeft + 60);
    EXPECT_FLOAT_EQ(calls[1].box.w, 60);
  }
}

TEST_F(Labels, ALeadIconLeavesALongTextOnlyTheRestOfTheRectToShrinkInto) {
  // The text alone would fit in 300 px, but the icon and gap take 60 and leave 240, so the font
  // must fall to about 34.
  auto& t = label("12345678901234", {300, 60}, 40);  // 280 px at 40
  t.shrinkToFit = true;
  t.leadIcon = fakeSprite("trophy");
  t.leadSize = 50;
  t.leadGap = 10;
  const auto calls = draw();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[0].vertices[0].pos.x, 100) << "the group fills the rect from its left";
  const auto& text = calls[1];
  EXPECT_LT(text.style.sizePx, 40) << "shrunk to what the icon leaves";
  EXPECT_GE(text.box.x, 160);
  EXPECT_LE(text.box.x + text.box.w, 400.5f);
  EXPECT_LE(backend.measureText(text.text, text.style).x, text.box.w + 0.5f);
}

// One combination of label modes. The name becomes part of the test's name, so GoogleTest needs it
// unique and made of letters, digits or underscores.
struct HugeCase {
  const char* name;
  bool shrink, ellipsis, fromTop;
};

class HugeText : public Labels, public ::testing::WithParamInterface<HugeCase> {};

TEST_P(HugeText, IsCutToWhatItsRectCanShowBeforeItIsMeasured) {
  std::string huge;
  while (huge.size() < 100000) huge += "Lots of words about a game. ";
  auto& t = label(huge, {292, 84}, 23);
  t.shrinkToFit = GetParam().shrink;
  t.ellipsis = GetParam().ellipsis;
  t.fromTop = GetParam().fromTop;
  const auto calls = draw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_LT(calls[0].text.size(), 3000u);
  // Checks the cost as well as the outcome: cutting the text only after measuring all 100000 bytes
  // would pass the line above and fail here.
  EXPECT_LT(backend.longestMeasured, 3000u) << "the whole text was measured";
}

INSTANTIATE_TEST_SUITE_P(Modes, HugeText,
                         ::testing::Values(HugeCase{"Plain", false, false, false},
                                           HugeCase{"OneLineShrunk", true, false, false},
                                           HugeCase{"OneLineCut", true, true, false},
                                           HugeCase{"BlockFromTheTop", false, true, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Labels, OneLineShrinksToItsSmallestThenEndsInAnEllipsis) {
  // The fixture's back end measures half the font size per byte.
  auto& t = label("Road Rush", {292, 52}, 34);
  t.shrinkToFit = true;
  t.ellipsis = true;
  t.smallestFontSize = 26;
  auto calls = draw();
  EXPECT_EQ(calls.at(0).text, "Road Rush");
  EXPECT_FLOAT_EQ(calls.at(0).style.sizePx, 34) << "a short name keeps its size";

  // Even the 29 bytes before the break need 377 px at the smallest size of 26, so shrinking alone
  // cannot fit it. The break must not start a second line either.
  t.text = "Super Mega Turbo Coin Catcher\nDeluxe";
  calls = draw();
  const auto& drawn = calls.at(0);
  EXPECT_EQ(lines(drawn.text), 1) << drawn.text;
  EXPECT_TRUE(endsWithEllipsis(drawn.text)) << drawn.text;
  EXPECT_FLOAT_EQ(drawn.style.sizePx, 26) << "shrunk as far as it may";
  EXPECT_LE(backend.measureText(drawn.text, drawn.style).x, 292.5f);
}

TEST_F(Labels, ABlockStartsAtItsTopAndEndsInAnEllipsisWhereTheRectEnds) {
  // 23 px lines in an 84 px rect: three lines fit.
  auto& t = label("one\ntwo\nthree\nfour\nfive", {292, 84}, 23);
  t.fromTop = true;
  t.ellipsis = true;
  auto calls = draw();
  const auto& drawn = calls.at(0);
  // Three lines take 69 px and a fourth would need 92 of the 84 available. The ellipsis joins the
  // last line that fits and does not take a line of its own.
  EXPECT_EQ(drawn.text, std::string("one\ntwo\nthree") + ui::kEllipsis);
  EXPECT_FLOAT_EQ(drawn.box.y, 100) << "from the rect's top";
  EXPECT_LE(drawn.box.h, 84.0f);

  // 36 characters at 11.5 px are 414 px, too wide for one line of 292, yet two lines fit easily in
  // the height.
  t.text = "A few words that wrap onto two lines";
  calls = draw();
  EXPECT_EQ(lines(calls.at(0).text), 2) << calls.at(0).text;
  EXPECT_FALSE(endsWithEllipsis(calls.at(0).text)) << "all of it shows";
  // Measures each drawn line by itself. When no further break is found, nl becomes the text's
  // size, so the next start lies past the end and the loop stops.
  for (size_t at = 0, nl; at <= calls.at(0).text.size(); at = nl + 1) {
    nl = calls.at(0).text.find('\n', at);
    if (nl == std::string::npos) nl = calls.at(0).text.size();
    EXPECT_LE(backend.measureText(calls.at(0).text.substr(at, nl - at), calls.at(0).style).x, 292.5f);
  }
  // Two lines fill only 46 of the 84 px, and the block still starts at the rect's top instead of
  // being centred.
  EXPECT_FLOAT_EQ(calls.at(0).box.y, 100);
}

}  // namespace
}  // namespace uitest
