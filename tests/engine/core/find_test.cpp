// World::find: the first object so named, in creation order, that is active in
// the hierarchy and not destroyed; names that only look alike never match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace eng;

namespace {

struct Case {
  const char* name;
  std::string sought;
  int expected;  // index of the object found among those made, -1 for none
};

// Made in this order: 0 "BorderPoint", 1 "homePlayBtn" (destroyed), 2 "homePlayBtn"
// (under an inactive parent 3), 4 "homePlayBtx", 5 "homePlayBtn", 6 "homePlayBtn",
// 7 "" (a name of nothing), 8 "h", 9 "homePlayBtnX".
const std::vector<Case> kCases = {
    {"the first live active one of several", "homePlayBtn", 5},
    {"a name alike but for its last letter", "homePlayBtx", 4},
    {"one letter", "h", 8},
    {"a longer name", "homePlayBtnX", 9},
    {"the empty name", "", 7},
    {"a name of the same length and first letter", "homePlayBtz", -1},
    {"a name that is only a prefix", "homePlay", -1},
    {"another name of the same length", "BorderPoinT", -1},
};

class Find : public testing::TestWithParam<Case> {};

TEST_P(Find, GivesTheFirstActiveLiveObjectSoNamed) {
  World world;
  std::vector<GameObject*> made;
  for (const char* n : {"BorderPoint", "homePlayBtn", "homePlayBtn", "parent", "homePlayBtx", "homePlayBtn",
                        "homePlayBtn", "", "h", "homePlayBtnX"})
    made.push_back(&world.create(n));
  made[2]->setParent(made[3]);
  made[3]->setActive(false);
  world.destroy(made[1]);
  const Case& c = GetParam();
  GameObject* found = world.find(c.sought);
  if (c.expected < 0)
    EXPECT_EQ(found, nullptr);
  else
    EXPECT_EQ(found, made[static_cast<size_t>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(Table, Find, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& p) {
  std::string name;
  for (const char* c = p.param.name; *c; ++c) name += *c == ' ' ? '_' : *c;
  return name;
});

}  // namespace
