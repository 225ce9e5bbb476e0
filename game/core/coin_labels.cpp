/*
 * Keeps one list for the whole process, pairing each label with a scene index. Adding, refreshing
 * and counting first drop entries whose label is gone, so scene reloads do not pile up dead ones.
 * A refresh then writes the stored balance into the active scene's labels.
 */
#include "game/core/coin_labels.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "game/core/keys.h"

namespace game {
namespace {

struct Entry {
  int scene;
  eng::Ref<eng::ui::Text> label;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> all;
  return all;
}

void forgetDead() {
  auto& all = entries();
  all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return !e.label; }), all.end());
}

}  // namespace

void CoinLabels::add(int sceneIndex, const eng::Ref<eng::ui::Text>& label) {
  forgetDead();
  if (!label) return;
  auto& all = entries();
  // Scene and label must both match to count as a duplicate: one label may be registered under two
  // scenes.
  for (const auto& e : all)
    if (e.scene == sceneIndex && e.label == label) return;
  all.push_back({sceneIndex, label});
}

void CoinLabels::add(int sceneIndex, eng::ui::Text* label) {
  if (label) add(sceneIndex, eng::Ref<eng::ui::Text>(label));
}

void CoinLabels::refresh() {
  forgetDead();
  eng::World* world = eng::World::current();
  if (!world) return;
  int scene = world->activeSceneIndex();
  const std::string coins = std::to_string(eng::Settings::get().getInt(keys::Coin, keys::defaults::Coin));
  for (auto& e : entries()) {
    eng::ui::Text* label = e.label.get();
    // Worlds share this list and may use equal scene indexes, so the label's own world is compared
    // too.
    if (e.scene != scene || !label || &label->world() != world) continue;
    label->text = coins;
  }
}

size_t CoinLabels::count(int sceneIndex) {
  forgetDead();
  auto& all = entries();
  return size_t(std::count_if(all.begin(), all.end(), [&](const Entry& e) { return e.scene == sceneIndex; }));
}

void CoinLabels::clear() { entries().clear(); }

}  // namespace game
