// Writing the balance refreshes the coin labels of the active scene only.
#include "game/core/coin_labels.h"
#include "game/core/scenes.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "game/core/global.h"

namespace {

using game::CoinLabels;
using game::Global;

using Label = eng::ui::Text;

// What a scene's manager does when it is created: make its labels and register them.
struct Manager : eng::Component {
  Manager(int sceneIndex, std::vector<std::string> labelNames) : scene(sceneIndex), names(std::move(labelNames)) {}
  void onCreate() override {
    for (auto& n : names) {
      // Every label starts as "unset", a text that no balance can produce, so a test can tell a
      // label that was never refreshed from one showing a number.
      auto& label = world().create(n, &object()).add<Label>("unset");
      CoinLabels::add(scene, &label);
    }
  }
  int scene;
  std::vector<std::string> names;
};

class CoinLabelRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene table belongs to the World class and outlives a test, so the entries found here
    // are kept for TearDown to register again.
    saved_ = eng::World::scenes();
    eng::Settings::openInMemory();
    CoinLabels::clear();
    eng::World::registerScene(0, "Main", [](eng::World& w) {
      w.create("UIManager").add<Manager>(0, std::vector<std::string>{"goCoinText", "coinText", "homeCoinText"});
    });
    eng::World::registerScene(1, "Level", [](eng::World& w) {
      w.create("LevelMnager").add<Manager>(1, std::vector<std::string>{"lCoinText", "lgoCoinText"});
    });
    // This scene registers no labels, which makes it the case where a balance write has nothing on
    // screen to refresh.
    eng::World::registerScene(2, "Other", [](eng::World& w) { w.create("Nothing"); });
  }
  void TearDown() override {
    CoinLabels::clear();
    eng::Settings::close();
    for (auto& s : saved_) eng::World::registerScene(s.index, s.name, s.build);
  }

  std::string text(const std::string& name) {
    // A missing object and an object without a label both give "<absent>", so a failed lookup
    // shows up as a text mismatch instead of a null dereference.
    eng::GameObject* o = world.find(name);
    return o && o->get<Label>() ? o->get<Label>()->text : "<absent>";
  }

  std::vector<eng::SceneInfo> saved_;
  eng::World world;
};

// One balance runs through three scenes: 7 in scene 0, 7 + 3 = 10 in scene 1, then 11 in scene 2.
TEST_F(CoinLabelRefresh, EachSceneUpdatesItsOwnLabels) {
  world.loadSceneNow(0);
  EXPECT_EQ(CoinLabels::count(0), 3u);
  Global::setCoin(7);
  for (auto* n : {"goCoinText", "coinText", "homeCoinText"}) EXPECT_EQ(text(n), "7") << n;

  world.loadSceneNow(1);
  EXPECT_EQ(CoinLabels::count(0), 0u);  // the endless scene's labels went with it
  EXPECT_EQ(CoinLabels::count(1), 2u);
  // Loading a scene registers its labels but does not write them. The 7 already stored appears
  // nowhere until the next balance write.
  for (auto* n : {"lCoinText", "lgoCoinText"}) EXPECT_EQ(text(n), "unset") << n;
  Global::addCoins(3);
  for (auto* n : {"lCoinText", "lgoCoinText"}) EXPECT_EQ(text(n), "10") << n;
  EXPECT_EQ(eng::Settings::get().getInt("Coin", 0), 10);

  world.loadSceneNow(2);  // any other scene: only the store changes
  Global::setCoin(11);
  EXPECT_EQ(Global::coin(), 11);
}

TEST_F(CoinLabelRefresh, LabelsOfTheOtherSceneAreLeftAlone) {
  world.loadSceneNow(0);
  // A label that belongs to the level scene but exists now (e.g. on a kept object).
  auto& kept = world.create("kept").add<Label>("unset");
  // Registered under the level scene while scene 0 is active: the refresh has to pick labels by
  // their registered scene, not by whether they are alive.
  CoinLabels::add(game::scenes::kLevel, &kept);
  Global::setCoin(20);
  EXPECT_EQ(kept.text, "unset");
  EXPECT_EQ(text("coinText"), "20");
}

TEST_F(CoinLabelRefresh, AbsentLabelsAreSkipped) {
  world.loadSceneNow(0);
  world.destroy(world.find("coinText"));
  // A null label must not count as an entry. The final count of 2 is scene 0's three labels less
  // the destroyed one.
  CoinLabels::add(0, nullptr);
  Global::setCoin(5);
  EXPECT_EQ(text("goCoinText"), "5");
  EXPECT_EQ(text("homeCoinText"), "5");
  world.frame(eng::World::kHeadlessStep);  // the destroyed label is freed
  Global::setCoin(6);
  EXPECT_EQ(text("homeCoinText"), "6");
  EXPECT_EQ(CoinLabels::count(0), 2u);
}

TEST_F(CoinLabelRefresh, LabelsShowTheStoredValue) {
  world.loadSceneNow(0);
  Global::setCoin(INT_MAX);
  // The sum stops at 2147483647 instead of wrapping. Adding -2147483648 to that gives -1, so the
  // label also shows a negative balance as stored.
  Global::addCoins(1);
  EXPECT_EQ(text("coinText"), "2147483647");
  Global::addCoins(INT_MIN);
  EXPECT_EQ(text("coinText"), "-1");
}

TEST_F(CoinLabelRefresh, RegisteringTwiceKeepsOneEntry) {
  world.loadSceneNow(1);
  auto* label = world.find("lCoinText")->get<Label>();
  // The manager already registered this label when the scene was built, so this is its second
  // registration and the Ref below its third.
  CoinLabels::add(1, label);
  CoinLabels::add(1, eng::Ref<Label>(label));  // as a manager's Ref field
  EXPECT_EQ(CoinLabels::count(1), 2u);
}

TEST_F(CoinLabelRefresh, OnlyTheCurrentWorldsLabelsChange) {
  world.loadSceneNow(0);
  std::string before = text("coinText");
  {
    // Both worlds have scene 0 active and their labels share one registry, so the scene index
    // alone cannot tell them apart. The inner scope destroys this world before the outer label is
    // read again.
    eng::World other;  // now the current world, with its own endless scene
    other.loadSceneNow(0);
    Global::setCoin(30);
    EXPECT_EQ(other.find("coinText")->get<Label>()->text, "30");
  }
  EXPECT_EQ(text("coinText"), before);
}

TEST_F(CoinLabelRefresh, BeforeASceneLoadsOnlyTheStoreChanges) {
  // A world is current from its construction on, before it has an active scene, so the label
  // registered under scene 0 below matches nothing.
  ASSERT_EQ(eng::World::current(), &world);
  auto& early = world.create("early").add<Label>("unset");
  CoinLabels::add(0, &early);
  Global::setCoin(9);  // no scene is active yet
  EXPECT_EQ(Global::coin(), 9);
  EXPECT_EQ(early.text, "unset");
}

TEST(CoinLabelsWithoutWorld, OnlyTheStoreChanges) {
  // The fixture's world member would be the current one, so this test does without the fixture and
  // opens and closes the settings itself.
  ASSERT_EQ(eng::World::current(), nullptr);
  eng::Settings::openInMemory();
  Global::setCoin(4);
  EXPECT_EQ(Global::coin(), 4);
  eng::Settings::close();
}

}  // namespace
