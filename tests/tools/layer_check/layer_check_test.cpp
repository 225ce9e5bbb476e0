// The layer check on small made-up trees: each case writes a few files, one of them
// with the include under test, and reads what the check reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "layers.h"
#include "support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using skivo::layers::Violation;

// The libraries of a small tree shaped like ours.
constexpr const char* kLibraries = R"(# library folder links...
core engine/core
render engine/render core
sdl engine/sdl core render
engine - core render
game_core game/core core
game_road game/road game_core engine
content content game_road engine
app app content sdl
)";

// Every test gets its own temporary directory holding a tree that obeys kLibraries. A test then
// adds the files that break a rule, so whatever the check reports comes from those additions and
// the expected counts can be exact.
class LayerTree : public ::testing::Test {
 protected:
  void SetUp() override {
    write("engine/core/object.h", "#pragma once\n");
    write("engine/render/camera.h", "#pragma once\n#include \"engine/core/object.h\"\n");
    // No SDL.h exists in the tree, so this include resolves to nothing and is passed over.
    write("engine/sdl/window.h", "#pragma once\n#include <SDL.h>\n#include \"engine/render/camera.h\"\n");
    write("game/core/keys.h", "#pragma once\n");
    // game_road does not name render itself: it links engine, which has no folder and gathers core
    // and render. This include therefore passes only while links are followed through such
    // libraries.
    write("game/road/road.h", "#pragma once\n#include \"game/core/keys.h\"\n#include \"engine/render/camera.h\"\n");
    write("content/values.h", "#pragma once\n#include \"game/road/road.h\"\n");
    write("app/main.cpp", "#include \"content/values.h\"\n#include \"engine/sdl/window.h\"\n");
  }
  void write(const std::string& file, const std::string& text) {
    // Parent folders are made first because opening an output file does not create them. Writing
    // to a path that exists replaces its text, which is how a test can override a file from SetUp.
    fs::create_directories((dir.path() / file).parent_path());
    test::writeFile(dir.path() / file, text);
  }
  std::vector<Violation> check() {
    std::istringstream list(kLibraries);
    return skivo::layers::findViolations(dir.path(), skivo::layers::readLibraries(list));
  }
  test::TempDir dir;
};

TEST_F(LayerTree, ATreeThatKeepsItsFloorsPasses) { EXPECT_THAT(check(), ::testing::IsEmpty()); }

// One row of the parameterised test: a file to add, the include it gets, and the text expected in
// the report.
struct Climb {
  const char* name;
  const char* file;     // gets the include on its third line
  const char* include;  // as written between the quotes
  const char* said;     // part of what the check must say
};

class ClimbingInclude : public LayerTree, public ::testing::WithParamInterface<Climb> {};

TEST_P(ClimbingInclude, IsReportedWithItsFileAndLine) {
  const Climb& c = GetParam();
  write(c.file, std::string("#pragma once\n// why\n#include \"") + c.include + "\"\n");
  const auto found = check();
  // Asserted rather than expected, since found[0] below must exist. Exactly one also shows that an
  // include which climbs a floor is not reported a second time for the missing link.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, c.file);
  EXPECT_EQ(found[0].line, 3);
  EXPECT_THAT(found[0].what, ::testing::HasSubstr(c.said));
}

// The first seven rows climb a floor and expect "may not include". The last three stay on their
// floor or go down, so they pass that test and must be caught by the link list instead.
// RelativePathClimbs starts at engine/core, goes up twice and lands on game/core/keys.h, which
// SetUp wrote; a relative path to a file that does not exist would be skipped.
INSTANTIATE_TEST_SUITE_P(
    Layers, ClimbingInclude,
    ::testing::Values(
        Climb{"EngineIncludesGame", "engine/core/bad.h", "game/core/keys.h", "engine/ may not include game/"},
        Climb{"EngineIncludesContent", "engine/render/bad.h", "content/values.h", "engine/ may not include content/"},
        Climb{"EngineIncludesApp", "engine/sdl/bad.cpp", "app/main.cpp", "engine/ may not include app/"},
        Climb{"GameIncludesContent", "game/road/bad.cpp", "content/values.h", "game/ may not include content/"},
        Climb{"GameIncludesApp", "game/core/bad.h", "app/main.cpp", "game/ may not include app/"},
        Climb{"ContentIncludesApp", "content/bad.cpp", "app/main.cpp", "content/ may not include app/"},
        Climb{"RelativePathClimbs", "engine/core/bad.h", "../../game/core/keys.h", "engine/ may not include game/"},
        Climb{"EngineFolderNotLinked", "engine/core/bad.h", "engine/render/camera.h", "core does not link render"},
        Climb{"GameUsesTheSdlBackEnds", "game/road/bad.h", "engine/sdl/window.h", "game_road does not link sdl"},
        Climb{"GameCoreUsesASubsystem", "game/core/bad.h", "game/road/road.h", "game_core does not link game_road"}),
    [](const auto& c) { return std::string(c.param.name); });

// The small tree's libraries with game_road's line replaced, for made-up cycles.
std::string withRoad(const std::string& roadLine, const std::string& more) {
  std::string list = kLibraries;
  // Must match the line in kLibraries to the letter: otherwise find() gives npos and replace()
  // throws. As kCycle is built this way during static initialisation, that would end the program
  // before any test runs.
  const std::string old = "game_road game/road game_core engine\n";
  list.replace(list.find(old), old.size(), roadLine + "\n" + more);
  return list;
}

// Two game folders that link each other, like the run and the road once did.
const std::string kCycle = withRoad("game_road game/road game_core engine game_run",
                                    "game_run game/run game_road game_core\n");

// Like the fixture's check(), but with a library list chosen by the test.
std::vector<Violation> checkWith(const fs::path& root, const std::string& libraries) {
  std::istringstream list(libraries);
  return skivo::layers::findViolations(root, skivo::layers::readLibraries(list));
}

TEST_F(LayerTree, IncludesBetweenGameFoldersThatLinkEachOtherAreReportedBothWays) {
  write("game/run/car.h", "#pragma once\n#include \"game/core/keys.h\"\n#include \"game/road/road.h\"\n");
  write("game/road/road.cpp", "#include \"game/road/road.h\"\n// the car it leads\n#include \"game/run/car.h\"\n");
  const auto found = checkWith(dir.path(), kCycle);
  // One report for each direction and none at the folder, because an include already shows the
  // pair. Reports are sorted by file, which puts game/road before game/run, and each message names
  // the including file's library first.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].file, "game/road/road.cpp");
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[1].file, "game/run/car.h");
  EXPECT_EQ(found[1].line, 3);
  EXPECT_THAT(found[0].what, ::testing::HasSubstr("game_road and game_run link each other"));
  EXPECT_THAT(found[1].what, ::testing::HasSubstr("game_run and game_road link each other"));
}

TEST_F(LayerTree, ACycleOfThreeIsReportedAtTheIncludeThatClosesIt) {
  write("game/run/car.h", "#pragma once\n#include \"game/road/road.h\"\n");
  write("game/level/level.h", "#pragma once\n#include \"game/run/car.h\"\n");
  write("game/road/bad.h", "#pragma once\n// why\n#include \"game/level/level.h\"\n");
  // Road links level, level links run and run links road, so each of the three reaches the other
  // two and all three pairs count as cycles.
  const auto found = checkWith(dir.path(), withRoad("game_road game/road game_core engine game_level",
                                                    "game_run game/run game_road\ngame_level game/level game_run\n"));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].file, "game/level/level.h");
  EXPECT_EQ(found[1].file, "game/road/bad.h");
  EXPECT_EQ(found[1].line, 3);
  EXPECT_THAT(found[1].what, ::testing::HasSubstr("game_road and game_level link each other"));
  EXPECT_EQ(found[2].file, "game/run/car.h");
}

TEST_F(LayerTree, LibrariesThatLinkEachOtherWithoutAnIncludeAreReportedAtTheFolder) {
  const auto found = checkWith(dir.path(), kCycle);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "game/road");
  EXPECT_EQ(found[0].line, 0);
  EXPECT_THAT(found[0].what, ::testing::HasSubstr("game_road and game_run link each other"));
}

TEST_F(LayerTree, ThePictureOfTheFloorsPutsEachFolderAboveWhatItLinks) {
  std::istringstream list(withRoad("game_road game/road game_core engine", "game_run game/run game_road\n"));
  const std::string picture = skivo::layers::floorsPicture(skivo::layers::readLibraries(list), "game");
  // Core reaches nothing in game/ and gets 0, road reaches core and gets 1, run reaches road and
  // gets 2.
  EXPECT_THAT(picture, ::testing::HasSubstr("  2  run\n  1  road\n  0  core\n"));
  // Run links road alone; core is listed because it is reached through road. Names are padded to
  // the longest, "road", which gives "run" one extra space before the arrow.
  EXPECT_THAT(picture, ::testing::HasSubstr("  run   -> road core\n"));
  EXPECT_THAT(picture, ::testing::HasSubstr("  core  -> (nothing of game/)\n"));
}

TEST_F(LayerTree, AStalePictureIsReportedAtItsLineAndRedrawnOnRequest) {
  const std::string stale =
      "# Map\n\n<!-- floors of game (made by layer_check) -->\n```text\nold\n```\n"
      "<!-- end of floors -->\nafter\n";
  write("MAP.md", stale);
  std::istringstream list(kLibraries);
  const auto libraries = skivo::layers::readLibraries(list);
  // With false the file is left as it is and the stale picture is reported at its opening marker,
  // the third line of the text above.
  const auto found = skivo::layers::checkPictures(dir.path(), libraries, false);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "MAP.md");
  EXPECT_EQ(found[0].line, 3);
  EXPECT_THAT(found[0].what, ::testing::HasSubstr("picture of game/"));

  // The order matters: the call with true redraws and reports nothing, then the call with false
  // shows that the redrawn text is accepted as current.
  EXPECT_THAT(skivo::layers::checkPictures(dir.path(), libraries, true), ::testing::IsEmpty());
  EXPECT_THAT(skivo::layers::checkPictures(dir.path(), libraries, false), ::testing::IsEmpty());
  const std::string redrawn = test::readFile(dir.path() / "MAP.md");
  // The text before the opening marker and after the closing one must survive the redraw
  // unchanged.
  EXPECT_THAT(redrawn, ::testing::StartsWith("# Map\n\n<!-- floors of game (made by layer_check) -->\n```text\n"));
  EXPECT_THAT(redrawn, ::testing::HasSubstr(skivo::layers::floorsPicture(libraries, "game")));
  EXPECT_THAT(redrawn, ::testing::EndsWith("```\n<!-- end of floors -->\nafter\n"));
}

TEST_F(LayerTree, AFolderNoLibraryBuildsIsReported) {
  write("game/level/level.cpp", "#include \"game/core/keys.h\"\n");
  const auto found = check();
  // A file that belongs to no library gives one report for the file itself, and its includes are
  // not examined.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "game/level/level.cpp");
  EXPECT_THAT(found[0].what, ::testing::HasSubstr("no library builds game/level"));
}

TEST_F(LayerTree, SystemHeadersAndCommentedOutIncludesAreNotOurs) {
  // Three ways to be passed over: vector and SDL.h resolve to no file of the tree, while the last
  // line starts with slashes and so is not read as an include. Were it read, it would be an engine
  // file including game.
  write("engine/core/ok.h", "#include <vector>\n#include \"SDL.h\"\n// #include \"game/core/keys.h\"\n");
  EXPECT_THAT(check(), ::testing::IsEmpty());
}

// The program itself, as the build runs it on the tree: a climbing include makes it
// fail and name the place.
TEST_F(LayerTree, TheProgramFailsAndNamesThePlace) {
  write("engine/core/bad.h", "#pragma once\n#include \"game/core/keys.h\"\n");
  // The list can lie in the root because the scan enters only the four floor folders.
  test::writeFile(dir.path() / "layers.txt", kLibraries);
  const std::string command = std::string(LAYER_CHECK_BIN) + " " + dir.path().string() + " " +
                              (dir.path() / "layers.txt").string();
  // The pointer closes the pipe if the test leaves early. popen reads standard output, so that is
  // where the program has to print its reports.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string out;
  std::array<char, 256> chunk;
  while (fgets(chunk.data(), chunk.size(), pipe.get())) out += chunk.data();
  // release() gives the pipe up before it is closed by hand, so that it is closed once and the
  // exit status can be read.
  const int status = pclose(pipe.release());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_THAT(out, ::testing::HasSubstr("engine/core/bad.h:2: includes game/core/keys.h"));
}

}  // namespace
