/*
 * Keeps one list of labels for the whole process, each with its scene and the function that sets
 * its text. Adding, refreshing and counting first drop the entries whose label is gone, so no
 * label has to unregister. A refresh reads the balance once and hands the same text to each
 * matching label.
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
  eng::Ref<eng::Component> label;
  CoinLabels::TextSetter setText;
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

void CoinLabels::add(int sceneIndex, eng::Ref<eng::Component> label, TextSetter setText) {
  forgetDead();
  if (!label || !setText) return;
  auto& all = entries();
  for (auto& e : all) {
    // The same label under another scene index gets an entry of its own.
    if (e.scene == sceneIndex && e.label == label) {
      e.setText = std::move(setText);
      return;
    }
  }
  all.push_back({sceneIndex, std::move(label), std::move(setText)});
}

void CoinLabels::refresh() {
  forgetDead();
  eng::World* world = eng::World::current();
  if (!world) return;
  int scene = world->activeSceneIndex();
  const std::string coins = std::to_string(eng::Settings::get().getInt(keys::Coin, keys::defaults::Coin));
  for (auto& e : entries()) {
    eng::Component* c = e.label.get();
    // The list spans worlds and a scene index can repeat between them, so the label's world must
    // match too.
    if (e.scene != scene || !c || &c->world() != world) continue;
    e.setText(*c, coins);
  }
}

size_t CoinLabels::count(int sceneIndex) {
  forgetDead();
  auto& all = entries();
  return size_t(std::count_if(all.begin(), all.end(), [&](const Entry& e) { return e.scene == sceneIndex; }));
}

void CoinLabels::clear() { entries().clear(); }

}  // namespace game
