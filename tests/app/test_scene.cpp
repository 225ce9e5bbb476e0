/*
 * Builds a small scene whose input leaves traces a test can read back. Click handlers bump static
 * counters in TestScene or call the device, one component counts key and pointer input frame by
 * frame, and another adds coins to the settings store. registerOnce has to run before the scene is
 * loaded by its index; the world then calls build to fill itself. The counters belong to the whole
 * process, so without a reset a test starts from the counts of the one before.
 */
#include "test_scene.h"

#include <mutex>

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui.h"

namespace test {
namespace {

// Counts keys and held pointer frames as a game component would see them.
class InputWatcher : public eng::Component {
 public:
  void onUpdate() override {
    const eng::Input& in = world().input;
    if (in.pressed(eng::Key::Back)) ++TestScene::backPresses;
    if (in.released(eng::Key::Back)) ++TestScene::backReleases;
    if (in.pointerHeld) ++TestScene::heldFrames;
  }
};

// Draws from a generator seeded like the game's, so seeded runs repeat.
class Ticker : public eng::Component {
 public:
  void onStart() override { rng_ = eng::Random::fromClock(); }
  void onUpdate() override {
    // The increment comes first, so the first draw falls on the 10th update, not the 1st: 60
    // updates give 6 draws.
    if (++frames_ % 10 != 0) return;
    auto& store = eng::Settings::get();
    store.setInt("Coin", store.getInt("Coin", 0) + rng_.range(0, 10));
  }

 private:
  eng::Random rng_;
  int frames_ = 0;
};

void build(eng::World& world) {
  namespace ui = eng::ui;
  eng::GameObject& canvas = ui::canvas(world, "Canvas");
  ui::Text& status = ui::text(canvas, "status", ui::at(ui::Top, {0, 200}, {600, 80}), "ready", 40);
  // The click handler keeps a weak handle and tests it each time, so a click after the label is
  // destroyed still counts but writes nothing.
  eng::Ref<ui::Text> statusRef(&status);
  ui::button(canvas, "okBtn", ui::at(ui::Center, {0, -170}, {300, 100}), {.label = "OK"}, [statusRef] {
    ++TestScene::okClicks;
    if (statusRef) statusRef->text = "clicked " + std::to_string(TestScene::okClicks);
  });
  // Both panels hold a button of the same name, so only the path tells them apart; separate
  // counters show which one a press reached.
  eng::GameObject& panel = ui::object(canvas, "panel", ui::at(ui::Top, {0, 250}, {700, 200}));
  ui::button(panel, "innerBtn", ui::at(ui::Center, {0, 0}, {200, 100}), {}, [] { ++TestScene::panelClicks; });
  eng::GameObject& other = ui::object(canvas, "otherPanel", ui::at(ui::Bottom, {0, -300}, {700, 200}));
  ui::button(other, "innerBtn", ui::at(ui::Center, {0, 0}, {200, 100}), {}, [] { ++TestScene::otherPanelClicks; });
  ui::button(canvas, "hiddenBtn", ui::at(ui::TopLeft, {100, 100}, {120, 80}), {}).object().setActive(false);
  ui::button(canvas, "lockedBtn", ui::at(ui::TopRight, {-100, 100}, {120, 80}), {}).interactable = false;
  ui::button(canvas, "leftCover", ui::at(ui::Left, {180, 0}, {200, 200}), {});
  ui::button(canvas, "urlBtn", ui::at(ui::BottomLeft, {100, -100}, {120, 80}), {},
             [] { eng::Device::get().openUrl("https://example.test/page"); });
  ui::button(canvas, "quitBtn", ui::at(ui::BottomRight, {-100, -100}, {120, 80}), {},
             [] { eng::Device::get().quit(); });

  for (int i = 0; i < 3; ++i) world.create("coin" + std::to_string(i)).tag = "Coin";
  world.create("stone").tag = "Stone";
  world.create("Watcher").add<InputWatcher>();
  world.create("Ticker").add<Ticker>();
}

}  // namespace

void TestScene::registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] { eng::World::registerScene(kIndex, "RunnerTest", build); });
  // Kept outside call_once, so later calls in the same process clear the counters too.
  reset();
}

void TestScene::reset() {
  okClicks = panelClicks = otherPanelClicks = 0;
  backPresses = backReleases = heldFrames = 0;
}

}  // namespace test
