// The runner's questions: controls by name and path, their centres, labels.
#include <algorithm>
#include <cctype>
#include <functional>

#include "ui_fixture.h"

namespace uitest {
namespace {

// Two screens share one canvas, with the store built later and so drawn above. The play button is
// centred at (360, 940), below the cards, which end at y 600, so both screens can be pressed at
// once.
struct Store : UiWorld {
  int bought[2] = {0, 0};
  GameObject* cards[2] = {};
  void SetUp() override {
    UiWorld::SetUp();
    auto& home = ui::stretch(*root, "HomeScreen");
    ui::button(home, "homePlayBtn", ui::at(ui::Center, {0, 300}, {300, 100}), {.label = "PLAY"});
    ui::button(home, "rateBtn", ui::at(ui::Center, {0, 450}, {300, 100}), {}).interactable = false;
    auto& store = ui::stretch(*root, "storeScreen");
    for (int i = 0; i < 2; ++i) {
      cards[i] = &ui::anchored(store, std::to_string(i), ui::TopLeft, {40.0f + 340 * i, 200}, {300, 400});
      ui::text(*cards[i], "price", ui::row(0, 10, 60), "500", 40);
      // The lambda copies a pointer to a fixture member, which outlives the loop. Capturing i by
      // reference would leave the handler with a dead variable.
      int* count = &bought[i];
      ui::button(*cards[i], "buyButton", ui::at(ui::Bottom, {0, -20}, {200, 80}), {.label = "BUY"},
                 [count] { ++*count; });
    }
  }
};

// A path need not start at the top, since "1/buyButton" is enough, but the named parents must
// really hold the control. A bare name shared by several objects gives the first that can be
// pressed, so hiding card 0's button moves the result to card 1.
TEST_F(Store, FindsControlsByNameAndByPath) {
  EXPECT_EQ(ui::findControl(world, "homePlayBtn")->object().name, "homePlayBtn");
  EXPECT_EQ(&ui::findControl(world, "1/buyButton")->object(), cards[1]->findChild("buyButton"));
  EXPECT_EQ(&ui::findControl(world, "storeScreen/0/buyButton")->object(), cards[0]->findChild("buyButton"));
  EXPECT_EQ(ui::findControl(world, "rateBtn"), nullptr);      // not interactable
  EXPECT_EQ(ui::findControl(world, "2/buyButton"), nullptr);  // no such card
  EXPECT_EQ(ui::findControl(world, "HomeScreen/buyButton"), nullptr);
  EXPECT_EQ(ui::findControl(world, "price"), nullptr);  // not a control

  cards[0]->findChild("buyButton")->setActive(false);
  EXPECT_EQ(ui::findControl(world, "0/buyButton"), nullptr);
  EXPECT_EQ(&ui::findControl(world, "buyButton")->object(), cards[1]->findChild("buyButton"));
}

TEST_F(Store, TappingTheCentreOfAFoundControlPressesIt) {
  world.input.screenWidth = 360;  // a window half the canvas size
  world.input.screenHeight = 640;
  auto* control = ui::findControl(world, "1/buyButton");
  ASSERT_NE(control, nullptr);
  // The result is in window pixels. The button's canvas centre is (530, 540), which at half scale
  // is (265, 270), and tapping there must reach card 1 alone.
  Vec2 centre = ui::windowCentre(world, control->object());
  EXPECT_NEAR(centre.x, (40 + 340 + 150) * 0.5f, 1e-3);
  EXPECT_NEAR(centre.y, (200 + 400 - 20 - 40) * 0.5f, 1e-3);
  tap(centre);
  EXPECT_EQ(bought[1], 1);
  EXPECT_EQ(bought[0], 0);
  EXPECT_TRUE(ui::isOverUi(world, centre));
  EXPECT_FALSE(ui::isOverUi(world, {5, 5}));
}

// What lies over the home screen's play button, and whether it takes the press.
struct Cover {
  const char* what;
  // Runs on the finished store scene, so a case may add objects over the button or change those
  // already there.
  std::function<void(World&, GameObject& root)> build;
  ui::ControlReach::Kind kind;
  const char* cover;  // the object a press at the button's centre lands on instead
};

// The test library finds this by the argument's type, so it must stay in the same namespace as
// Cover. Failures then print the description and not raw bytes.
void PrintTo(const Cover& c, std::ostream* os) { *os << c.what; }

class CoveredControl : public Store, public testing::WithParamInterface<Cover> {};

TEST_P(CoveredControl, IsListedAndFoundOnlyWhenAPressAtItsCentreReachesIt) {
  int played = 0;
  // The fixture gives this button no handler, so the test adds its own to see whether the real
  // press gets through.
  world.find("homePlayBtn")->get<ui::Button>()->onClick = [&played] { ++played; };
  GetParam().build(world, *root);
  frame();

  ui::ControlReach play = ui::lookUpControl(world, "homePlayBtn");
  // The lookup returns the control even when it cannot be reached and gives the reason in kind.
  // findControl, checked below, returns null in that situation.
  ASSERT_NE(play.control, nullptr) << "it still responds: only its reach changes";
  EXPECT_EQ(play.kind, GetParam().kind);
  if (GetParam().cover) {
    ASSERT_NE(play.cover, nullptr);
    EXPECT_EQ(play.cover->name, GetParam().cover);
  } else {
    EXPECT_EQ(play.cover, nullptr);
  }
  // One flag drives three checks that must agree: being found by name, being listed, and firing on
  // a real tap.
  const bool reached = GetParam().kind == ui::ControlReach::Kind::Reached;
  EXPECT_EQ(ui::findControl(world, "homePlayBtn") != nullptr, reached);
  const auto names = ui::controlNames(world);
  EXPECT_EQ(std::count(names.begin(), names.end(), "homePlayBtn"), reached ? 1 : 0);

  // A real press at the centre agrees with the answer (no finger presses beyond the screen).
  if (play.kind == ui::ControlReach::Kind::OffScreen) return;
  tap(ui::windowCentre(world, play.control->object()));
  EXPECT_EQ(played, reached ? 1 : 0);
}

using Kind = ui::ControlReach::Kind;
const Cover kCovers[] = {
    {"nothing", [](World&, GameObject&) {}, Kind::Reached, nullptr},
    {"a dialog's shade",
     [](World&, GameObject& root) {
       auto& dialog = ui::stretch(root, "dialog");
       ui::image(dialog, "shade", ui::fill(), Color{0, 0, 0, 0.5f});
       // This button sits at y 440, far from the play button's centre at 940, so the shade is what
       // takes the press.
       ui::button(dialog, "okBtn", ui::at(ui::Center, {0, -200}, {200, 100}), {});
     },
     Kind::Covered, "shade"},
    {"a card over the button, its label on top",
     [](World&, GameObject& root) {
       // The card covers 110 to 610 by 790 to 1090, which includes the play button's centre. Its
       // ribbon fills it and is drawn above it, so the ribbon is named as the cover.
       auto& card = ui::image(root, "card", ui::at(ui::Center, {0, 300}, {500, 300}), Color{1, 1, 1, 1}).object();
       ui::image(card, "ribbon", ui::fill(), Color{1, 0, 0, 1});
     },
     Kind::Covered, "ribbon"},
    {"an overlay canvas made earlier, sorted above",
     [](World& w, GameObject&) {
       auto& overlay = ui::canvas(w, "overlay", 10);
       w.system<ui::EventSystem>();
       ui::image(overlay, "ad", ui::fill(), Color{0, 0, 0, 1});
     },
     Kind::Covered, "ad"},
    {"a shade that lets presses through",
     [](World&, GameObject& root) {
       auto& shade = ui::image(root, "shade", ui::fill(), Color{0, 0, 0, 0.5f}).object();
       ui::group(shade).blocksRaycasts = false;
     },
     Kind::Reached, nullptr},
    {"a shade faded out",
     [](World&, GameObject& root) {
       ui::group(ui::image(root, "shade", ui::fill(), Color{0, 0, 0, 0.5f}).object(), 0);
     },
     Kind::Reached, nullptr},
    {"the button scrolled out of its list's window",
     [](World& w, GameObject&) {
       // A bottom margin of 700 leaves the list 580 high with its middle at 290. The button sits
       // 300 below that, at 590, which is still on the screen but just outside the mask.
       auto* list = w.find("HomeScreen");
       list->get<ui::RectTransform>()->stretch(0, 0, 0, 700);  // its centre now lies below the window
       list->add<ui::RectMask>();
     },
     Kind::Clipped, nullptr},
    {"the button moved off the screen",
     [](World& w, GameObject&) { w.find("homePlayBtn")->get<ui::RectTransform>()->anchoredPosition.y += 2000; },
     Kind::OffScreen, nullptr},
};

// Test names may hold only letters, digits and underscores, so "a dialog's shade" becomes
// "adialogsshade". Descriptions must still differ once stripped, because duplicate names are
// rejected. The cast matters as isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Table, CoveredControl, testing::ValuesIn(kCovers), [](const testing::TestParamInfo<Cover>& i) {
  std::string n;
  for (const char* c = i.param.what; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
  return n;
});

TEST_F(Store, ControlNamesComeInDrawOrderAndOnlyThoseThatRespond) {
  // Repeated names are kept, one for each card, and rateBtn is left out because it is not
  // interactable.
  EXPECT_EQ(ui::controlNames(world), (std::vector<std::string>{"homePlayBtn", "buyButton", "buyButton"}));
  world.find("storeScreen")->setActive(false);
  EXPECT_EQ(ui::controlNames(world), (std::vector<std::string>{"homePlayBtn"}));
  ui::group(*world.find("HomeScreen")).interactable = false;
  EXPECT_TRUE(ui::controlNames(world).empty());
}

TEST_F(Store, LabelIsTheObjectsTextOrTheFirstShownOneBelow) {
  auto* play = world.find("homePlayBtn");
  ASSERT_NE(ui::labelOf(*play), nullptr);
  EXPECT_EQ(ui::labelOf(*play)->text, "PLAY");
  // Hiding the price makes the search move on to the button's label, so hidden texts are passed
  // over.
  EXPECT_EQ(ui::labelOf(*cards[0])->text, "500");  // depth first: the price before the button's label
  cards[0]->findChild("price")->setActive(false);
  EXPECT_EQ(ui::labelOf(*cards[0])->text, "BUY");
  EXPECT_EQ(ui::labelOf(*world.find("storeScreen")->findChild("0")->findChild("buyButton"))->text, "BUY");
  // From the root the search enters HomeScreen first, as the earlier child, and so ends at the
  // same text object as the play button.
  EXPECT_EQ(ui::labelOf(*root), ui::labelOf(*play));
  auto& bare = ui::stretch(*root, "bare");
  EXPECT_EQ(ui::labelOf(bare), nullptr);
}

// The three cases are a working button, a button that is not interactable, and a plain container
// with no control on it. The last must give false even though it holds a working button below.
TEST_F(Store, RespondsTellsWhetherAnObjectIsAWorkingControl) {
  EXPECT_TRUE(ui::responds(world, *world.find("homePlayBtn")));
  EXPECT_FALSE(ui::responds(world, *world.find("rateBtn")));
  EXPECT_FALSE(ui::responds(world, *world.find("HomeScreen")));
}

}  // namespace
}  // namespace uitest
