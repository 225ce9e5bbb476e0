// Object trees: hook order, activation, destruction, weak handles, scenes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"

using namespace eng;

namespace {

// Where every Recorder writes. It is null outside a running test, and note() then drops the entry.
std::vector<std::string>* gLog = nullptr;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  // Puts component and hook into one string, such as "left:enable", so that a single comparison
  // checks what ran, on which component and in what order.
  void note(const char* what) {
    if (gLog) gLog->push_back(id + ":" + what);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

// TearDown clears gLog before the members are destroyed, so a hook run while the world goes writes
// nothing.
struct Hooks : ::testing::Test {
  std::vector<std::string> log;
  World world;
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  void frame() { world.frame(World::kHeadlessStep); }
};

// Serves as the builder for World::build, which hands back the root returned here. The root has
// two recorders to show order within one object, and "left" has a child to show depth.
GameObject* buildTree(World& w) {
  auto& root = w.create("root");
  root.add<Recorder>("root.a");
  root.add<Recorder>("root.b");
  auto& left = w.create("left", &root);
  left.add<Recorder>("left");
  auto& leftKid = w.create("leftKid", &left);
  leftKid.add<Recorder>("leftKid");
  auto& right = w.create("right", &root);
  right.add<Recorder>("right");
  auto& hidden = w.create("hidden", &root);
  hidden.add<Recorder>("hidden");
  // Hidden only after its recorder was added, yet the tests see no create hook for it: build holds
  // the hooks back until the tree is complete, and by then the object is inactive.
  hidden.setActive(false);
  return &root;
}

TEST_F(Hooks, CreatedTreeRunsCreateThenEnableDepthFirstAfterTheWholeTreeExists) {
  world.build(buildTree);
  EXPECT_EQ(log, (std::vector<std::string>{"root.a:create", "root.a:enable", "root.b:create", "root.b:enable",
                                           "left:create", "left:enable", "leftKid:create", "leftKid:enable",
                                           "right:create", "right:enable"}));
  // The build's hooks are cleared away, so the next list is the first frame alone: every start in
  // the tree comes before the first update.
  log.clear();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"root.a:start", "root.b:start", "left:start", "leftKid:start", "right:start",
                                           "root.a:update", "root.b:update", "left:update", "leftKid:update",
                                           "right:update"}));
}

TEST_F(Hooks, InactiveObjectIsCreatedWhenFirstShown) {
  auto* root = world.build(buildTree);
  frame();
  log.clear();
  // Create and enable run inside this call, without waiting for a frame; only start is left for
  // the next one.
  root->findChild("hidden")->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"hidden:create", "hidden:enable"}));
  log.clear();
  frame();
  EXPECT_EQ(log.front(), "hidden:start");  // first run comes just before its first update
}

// Only "left" is switched off, but its child is inactive through it and gets its own disable hook.
TEST_F(Hooks, HidingDisablesTheSubtreeAndStopsUpdates) {
  auto* root = world.build(buildTree);
  frame();
  log.clear();
  root->findChild("left")->setActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"left:disable", "leftKid:disable"}));
  log.clear();
  frame();
  // Searching for "left" also matches "leftKid", so this one check covers both objects.
  for (auto& l : log) EXPECT_EQ(l.find("left"), std::string::npos) << l;
}

TEST_F(Hooks, DestroyedObjectReadsAbsentAtOnceAndIsFreedAtFrameEnd) {
  auto* root = world.build(buildTree);
  frame();
  GameObject* left = root->findChild("left");
  Ref<GameObject> leftRef(left);
  Ref<GameObject> kidRef(left->child(0));
  Ref<Recorder> recRef(left->get<Recorder>());
  log.clear();
  // Destroying the parent takes in its child and its component, so all three handles turn absent
  // before anything is freed.
  world.destroy(left);
  EXPECT_FALSE(leftRef);
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(recRef);
  // Three children less "left" makes two: "right" and "hidden", which counts although it is
  // inactive.
  EXPECT_EQ(root->childCount(), 2u);  // gone from its parent's children at once
  EXPECT_EQ(world.find("leftKid"), nullptr);
  EXPECT_TRUE(log.empty());  // hooks wait for the end of the frame
  frame();
  EXPECT_NE(std::find(log.begin(), log.end(), "left:destroy"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "leftKid:destroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "left:update"), log.end());
  // A false handle only shows that the object is marked as destroyed; the expired weak pointer
  // shows that it has really been freed.
  EXPECT_TRUE(leftRef.weak().expired());
}

// One frame destroys a scattered few of many: whole objects, lone components
// (one of them twice, one on an object destroyed as well) and a component not
// yet started. Every survivor still updates, once, in the order it was made.
TEST_F(Hooks, ScatteredDestructionsLeaveEverySurvivorUpdatingInOrder) {
  // Builds names such as "o7.a" from 7 and ".a"; with an empty part it gives the object's own
  // name, "o7".
  auto id = [](int i, const char* part) {
    std::string s = std::to_string(i);
    s.insert(0, 1, 'o');
    return s += part;
  };
  std::vector<GameObject*> objects;
  std::vector<Recorder*> lone;
  for (int i = 0; i < 40; ++i) {
    auto& o = world.create(id(i, ""));
    o.add<Recorder>(id(i, ".a"));
    lone.push_back(&o.add<Recorder>(id(i, ".b")));
    objects.push_back(&o);
  }
  // Starts all 80 components, so that the one added next is the only one not yet started.
  frame();
  auto& fresh = objects[20]->add<Recorder>("o20.c");  // made this frame, never started
  world.destroy(objects[0]);
  world.destroy(objects[7]);
  world.destroy(objects[39]);
  world.destroy(lone[3]);
  world.destroy(lone[3]);
  world.destroy(lone[7]);  // its object goes too
  world.destroy(lone[25]);
  world.destroy(&fresh);
  frame();
  // The frame that did the freeing is left out. The one after it must show the survivors alone, in
  // an unbroken order.
  log.clear();
  frame();
  // 37 objects remain with two recorders each, less the lone ones of 3 and 25, which gives 72
  // updates. The lone one of 7 went with its object, and "o20.c" must not appear.
  std::vector<std::string> want;
  for (int i = 0; i < 40; ++i) {
    if (i == 0 || i == 7 || i == 39) continue;
    want.push_back(id(i, ".a:update"));
    if (i != 3 && i != 25) want.push_back(id(i, ".b:update"));
  }
  EXPECT_EQ(log, want);
  EXPECT_EQ(world.find("o7"), nullptr);
  EXPECT_NE(world.find("o20"), nullptr);
}

TEST_F(Hooks, ObjectsMadeDuringAFrameStartOnTheNext) {
  struct Spawner : Component {
    void onUpdate() override {
      // Without this check every frame would make another object, and the second frame's log would
      // hold more than one start and one update.
      if (world().find("spawned")) return;
      world().create("spawned").add<Recorder>("spawned");
    }
  };
  world.create("spawner").add<Spawner>();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"spawned:create", "spawned:enable"}));
  log.clear();
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"spawned:start", "spawned:update"}));
}

TEST_F(Hooks, ParentingKeepsWorldPlacement) {
  auto& a = world.create("a");
  // The parent is moved, turned and scaled before b joins it, so keeping b in place forces its
  // local position and rotation to change.
  a.setPosition({2, 3, 0});
  a.setLocalRotation(Quat::aboutZ(90));
  a.setLocalScale(2);
  auto& b = world.create("b");
  b.setPosition({2, 5, 0});
  b.setParent(&a);
  EXPECT_NEAR(b.position().x, 2, 1e-5);
  EXPECT_NEAR(b.position().y, 5, 1e-5);
  EXPECT_NEAR(b.localPosition().x, 1, 1e-5);  // (0, 2) rotated back by 90 and halved
  EXPECT_NEAR(b.localPosition().y, 0, 1e-5);
  EXPECT_NEAR(b.eulerAngles().z, 0, 1e-3);  // and its world rotation
  b.setLocalRotation(Quat::identity());
  // The step is one world unit although the parent's scale is 2: x goes from 2 to 1, not to 0.
  b.translateLocal({0, 1, 0});  // now its up is the parent's, world -x
  EXPECT_NEAR(b.position().x, 1, 1e-5);
  EXPECT_NEAR(b.position().y, 5, 1e-5);
}

TEST_F(Hooks, ScenesReplaceEverythingButPersistentObjects) {
  World::registerScene(90, "TestA", [](World& w) { w.create("a1").add<Recorder>("a1"); });
  World::registerScene(91, "TestB", [](World& w) { w.create("b1").add<Recorder>("b1"); });
  // Loads at once, unlike loadScene below, so "a1" exists before the keeper is made and marked to
  // stay.
  world.loadSceneNow(90);
  auto& keeper = world.create("keeper");
  keeper.add<Recorder>("keeper");
  world.keepAcrossLoads(&keeper);
  frame();
  log.clear();
  world.loadScene("TestB");
  EXPECT_EQ(world.activeSceneIndex(), 90);  // loads happen at the end of the frame
  frame();
  EXPECT_EQ(world.activeSceneIndex(), 91);
  EXPECT_EQ(world.activeSceneName(), "TestB");
  EXPECT_EQ(world.find("a1"), nullptr);
  EXPECT_NE(world.find("keeper"), nullptr);
  EXPECT_NE(world.find("b1"), nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "a1:destroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "b1:start"), log.end());  // first run comes next frame
  log.clear();
  frame();
  // "b1" starts ahead of the keeper's update, though the keeper is older, because starts come
  // before updates.
  EXPECT_EQ(log.front(), "b1:start");
}

TEST_F(Hooks, MissingTemplateYieldsNothing) {
  std::vector<std::string> lines;
  log::setSink([&](log::Level, const std::string& l) { lines.push_back(l); });
  GameObject* o = world.instantiate("Prefab/DoesNotExist");
  // The sink holds a reference to the local list, so it has to be taken off before the test
  // returns.
  log::setSink(nullptr);
  EXPECT_EQ(o, nullptr);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](auto& l) { return l.find("Prefab/DoesNotExist") != std::string::npos; }));
  EXPECT_EQ(Resources::get().sprite("Sprite/DoesNotExist"), nullptr);
  // A name that climbs out through parent folders gives null, just like a name that does not
  // exist.
  EXPECT_EQ(Resources::get().sprite("../../etc/passwd"), nullptr);
}

TEST_F(Hooks, TemplatePlacedInWorldSpaceUnderParent) {
  // The inner object sits one unit up from the marker, so its world position shows whether the
  // rotation given to instantiate reached the children.
  Resources::get().registerTemplate("Test/Marker", [](World& w) {
    auto& r = w.create("marker");
    w.create("inner", &r).setLocalPosition({0, 1, 0});
    return &r;
  });
  auto& parent = world.create("parent");
  parent.setPosition({10, 0, 0});
  // Position and rotation are in world space: under a parent at x = 10 the marker still lands at x
  // = 1, which makes its local x -9. The inner object's offset (0, 1) turns by 90 degrees into
  // (-1, 0), giving (0, 2).
  GameObject* m = world.instantiate(Resources::get().templ("Test/Marker"), {1, 2, 0}, Quat::aboutZ(90), &parent);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->parent(), &parent);
  EXPECT_NEAR(m->position().x, 1, 1e-5);
  EXPECT_NEAR(m->child(0)->position().x, 0, 1e-5);  // its up is world -x
  EXPECT_NEAR(m->child(0)->position().y, 2, 1e-5);
}

}  // namespace

// The number that says the set of roots may have changed moves on exactly
// when a root comes or goes, so that a reader of the roots can trust the list
// it read while it stands.
TEST(RootsVersion, MovesOnWhenARootComesOrGoes) {
  World world;
  auto& a = world.create("a");
  auto& b = world.create("b");
  auto& kid = world.create("kid", &a);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  // The order of the rows matters, since each starts from the tree the last one left: kid goes
  // from a to b, to no parent, back to a, and is then destroyed. By the last row b has no
  // children.
  const Case cases[] = {
      {"a root made", [&] { world.create("c"); }, true},
      {"a child made", [&] { world.create("kid2", &a); }, false},
      {"a child moved to another parent", [&] { kid.setParent(&b); }, false},
      {"a child left without a parent", [&] { kid.setParent(nullptr); }, true},
      {"a root given a parent", [&] { kid.setParent(&a); }, true},
      {"a child destroyed", [&] { world.destroy(&kid); }, false},
      {"a root destroyed", [&] { world.destroy(&b); }, true},
  };
  for (const Case& c : cases) {
    const auto before = world.rootsVersion();
    c.change();
    // Asks only whether the number differs, not by how much. No frame runs in between, so even a
    // destroyed root must count at once.
    EXPECT_EQ(world.rootsVersion() != before, c.moves) << c.what;
  }
}
