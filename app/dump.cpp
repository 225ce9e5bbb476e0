/*
 * Builds the object in two passes: engine values and null placeholders first, then the registered
 * contributors, which edit that same object. When two contributors write one member, the later one
 * wins.
 */
#include "app/dump.h"

#include "engine/platform/device.h"
#include "engine/platform/settings.h"

namespace app {

nlohmann::json dumpState(eng::World& world) {
  using nlohmann::json;
  json d = json::object();
  d["frame"] = world.clock.frame;
  d["time"] = world.clock.time;
  d["timeScale"] = world.clock.timeScale;
  d["scene"] = world.activeSceneIndex();
  d["score"] = nullptr;
  d["highScore"] = eng::Settings::get().getInt("highScore", 0);
  d["coins"] = eng::Settings::get().getInt("Coin", 0);
  d["isPause"] = nullptr;
  d["car"] = nullptr;
  json tags = json::object();
  for (const auto& [tag, count] : world.tagCounts()) tags[tag] = count;
  d["tags"] = std::move(tags);
  d["objects"] = world.liveCount();
  json urls = json::array();
  json shares = json::array();
  // Only a HeadlessDevice records these; with another device both arrays are still present, but
  // empty.
  if (auto* device = dynamic_cast<eng::HeadlessDevice*>(&eng::Device::get())) {
    for (const auto& u : device->openedUrls()) urls.push_back(u);
    // A share without a picture gets null, not an empty string.
    for (const auto& s : device->shares())
      shares.push_back({{"text", s.text}, {"picture", s.picture.empty() ? json() : json(s.picture)}});
  }
  d["urls"] = std::move(urls);
  d["shares"] = std::move(shares);
  for (const auto& contribute : dumpContributors()) contribute(d, world);
  return d;
}

}  // namespace app
