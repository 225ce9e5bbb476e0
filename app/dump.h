#pragma once
// The runner's `dump`: one JSON object describing the running game. The engine
// fills what it knows (frame, clock, scene, tags, objects, opened URLs, shares,
// the stored coins and best score); the game adds its own members (score, pause,
// car, level progress) through contributors registered here.
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace app {

// Adds or overwrites members of the dump. Contributors run in registration
// order after the engine's members.
using DumpContributor = std::function<void(nlohmann::json&, eng::World&)>;

// Defined inline so that any library (game code included) can register without
// linking the app library.
inline std::vector<DumpContributor>& dumpContributors() {
  static std::vector<DumpContributor> contributors;
  return contributors;
}
inline void addDumpContributor(DumpContributor c) { dumpContributors().push_back(std::move(c)); }

// The members every dump has. Game members that no contributor fills (score,
// isPause, car) read null, so a reader can tell "not known" from a value.
nlohmann::json dumpState(eng::World& world);

}  // namespace app
