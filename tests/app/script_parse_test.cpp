// Script text to commands: every command's forms, comments, and the line
// number of the first bad line.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/options.h"
#include "app/script.h"
#include "case_names.h"

namespace {

namespace s = app::script;

// Script text is turned into commands here without a game to run them. s::parse gives either a
// Script or a ParseError; parseOk unwraps the good case, and on an error records a failure and
// returns an empty script, so callers check the number of commands before they index into it. Bad
// lines go through a table that expects the line number and a part of the message. A last table
// checks how a wait in seconds becomes a number of frames.
s::Script parseOk(const std::string& text) {
  auto r = s::parse(text);
  if (auto* e = std::get_if<s::ParseError>(&r)) ADD_FAILURE() << "line " << e->line << ": " << e->message;
  return std::get_if<s::Script>(&r) ? std::get<s::Script>(r) : s::Script{};
}

TEST(ScriptParse, ReadsEveryCommandAndKeepsItsLine) {
  s::Script script = parseOk(
      "# a bug report\n"
      "\n"
      "wait 1.5   # settle\n"
      "frames 3\n"
      "tap homePlayBtn\n"
      "tap 2/buyButton\n"
      "hold left\n"
      "hold right\n"
      "release\n"
      "key down left\n"
      "key up right\n"
      "key tap escape\n"
      "autopilot on\n"
      "network off\n"
      "today 05/01/2025\n"
      "dump\n"
      "probe Main Camera\n"
      "controls\n"
      "\tshot out/home.png \r\n");
  // The text has 19 lines; the comment and the blank line at the top give no command, which leaves
  // 17.
  ASSERT_EQ(script.commands.size(), 17u);
  std::vector<int> lines;
  for (auto& c : script.commands) lines.push_back(c.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

  auto& c = script.commands;
  // The comment after the number is cut off before the argument is read. std::get throws if the
  // command is of another kind, which also fails the test.
  EXPECT_DOUBLE_EQ(std::get<s::Wait>(c[0].action).seconds, 1.5);
  EXPECT_EQ(std::get<s::Frames>(c[1].action).count, 3u);
  EXPECT_EQ(std::get<s::Tap>(c[2].action).name, "homePlayBtn");
  // The path stays one string here; the parser does not split it into parent and child.
  EXPECT_EQ(std::get<s::Tap>(c[3].action).name, "2/buyButton");
  EXPECT_EQ(std::get<s::Hold>(c[4].action).side, s::Side::Left);
  EXPECT_EQ(std::get<s::Hold>(c[5].action).side, s::Side::Right);
  EXPECT_TRUE(std::holds_alternative<s::Release>(c[6].action));
  auto k0 = std::get<s::KeyCommand>(c[7].action), k1 = std::get<s::KeyCommand>(c[8].action),
       k2 = std::get<s::KeyCommand>(c[9].action);
  EXPECT_EQ(k0.action, s::KeyAction::Down);
  EXPECT_EQ(k0.key, eng::Key::Left);
  EXPECT_EQ(k1.action, s::KeyAction::Up);
  EXPECT_EQ(k1.key, eng::Key::Right);
  EXPECT_EQ(k2.action, s::KeyAction::Tap);
  // The script's word "escape" stands for the engine's Back key.
  EXPECT_EQ(k2.key, eng::Key::Back);
  EXPECT_TRUE(std::get<s::Autopilot>(c[10].action).on);
  EXPECT_FALSE(std::get<s::Network>(c[11].action).on);
  EXPECT_EQ(std::get<s::Today>(c[12].action).date, "05/01/2025");
  EXPECT_TRUE(std::holds_alternative<s::Dump>(c[13].action));
  EXPECT_EQ(std::get<s::Probe>(c[14].action).name, "Main Camera");  // names may hold spaces
  EXPECT_TRUE(std::holds_alternative<s::Controls>(c[15].action));
  // The line starts with a tab and ends with a space and a carriage return. All three are trimmed,
  // so scripts with Windows line ends work and the file name carries no stray character.
  EXPECT_EQ(std::get<s::Shot>(c[16].action).file, "out/home.png");
}

TEST(ScriptParse, MenuKeysAndGamepadButtonsHaveTheirNames) {
  struct {
    const char* line;
    // The expected command is held in the same variant type that the parser returns, so one table
    // can mix keys and pad buttons.
    s::Action action;
  } cases[] = {{"key tap up", s::KeyCommand{s::KeyAction::Tap, eng::Key::Up}},
               {"key down down", s::KeyCommand{s::KeyAction::Down, eng::Key::Down}},
               {"key up enter", s::KeyCommand{s::KeyAction::Up, eng::Key::Enter}},
               {"key tap space", s::KeyCommand{s::KeyAction::Tap, eng::Key::Space}},
               {"key tap tab", s::KeyCommand{s::KeyAction::Tap, eng::Key::Tab}},
               {"key down shift", s::KeyCommand{s::KeyAction::Down, eng::Key::Shift}},
               {"pad tap a", s::PadCommand{s::KeyAction::Tap, eng::PadButton::A}},
               {"pad down b", s::PadCommand{s::KeyAction::Down, eng::PadButton::B}},
               {"pad up dpad-left", s::PadCommand{s::KeyAction::Up, eng::PadButton::DpadLeft}},
               {"pad tap dpad-right", s::PadCommand{s::KeyAction::Tap, eng::PadButton::DpadRight}},
               {"pad tap dpad-up", s::PadCommand{s::KeyAction::Tap, eng::PadButton::DpadUp}},
               {"pad tap dpad-down", s::PadCommand{s::KeyAction::Tap, eng::PadButton::DpadDown}}};
  for (const auto& c : cases) {
    auto script = parseOk(c.line);
    ASSERT_EQ(script.commands.size(), 1u) << c.line;
    const s::Action& got = script.commands[0].action;
    // The kinds are compared first, and with ASSERT, because the std::get calls below would throw
    // if the two variants held different commands.
    ASSERT_EQ(got.index(), c.action.index()) << c.line;
    if (auto* k = std::get_if<s::KeyCommand>(&got)) {
      EXPECT_EQ(k->action, std::get<s::KeyCommand>(c.action).action) << c.line;
      EXPECT_EQ(k->key, std::get<s::KeyCommand>(c.action).key) << c.line;
    } else {
      // The table holds only key and pad commands, so whatever is not a key must be a pad command
      // here.
      EXPECT_EQ(std::get<s::PadCommand>(got).action, std::get<s::PadCommand>(c.action).action) << c.line;
      EXPECT_EQ(std::get<s::PadCommand>(got).button, std::get<s::PadCommand>(c.action).button) << c.line;
    }
  }
}

TEST(ScriptParse, EmptyAndCommentOnlyScriptsHaveNoCommands) {
  EXPECT_TRUE(parseOk("").commands.empty());
  // Lines of spaces are skipped like empty ones, and a # after leading spaces still starts a
  // comment. A script without commands is valid, not an error.
  EXPECT_TRUE(parseOk("\n\n   \n# only a note\n  # another\n").commands.empty());
}

TEST(ScriptParse, TheHelpListsEveryCommand) {
  const std::string help = app::usage();
  for (const char* line : {"wait 1", "frames 2", "tap okBtn", "hold left", "release", "key tap left", "autopilot on",
                           "network off", "today 01/02/2025", "dump", "probe okBtn", "controls", "shot a.png"}) {
    // The 1 is the line number to put on the command. This check makes sure that the samples are
    // real commands before their names are looked up in the help.
    EXPECT_TRUE(std::holds_alternative<s::Command>(s::parseLine(line, 1))) << line;
    // For a command without arguments, such as release, find gives npos and substr then takes the
    // whole line.
    std::string name = std::string(line).substr(0, std::string(line).find(' '));
    // The line break, the two spaces before and the space after tie the match to a whole word at
    // the start of a help entry. Without them the "tap" in "key tap" would pass for an entry of
    // its own.
    EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << name << " is not in skivo --help";
  }
}

// Here mentions is only a piece of the message, so the rest of the wording can change without
// breaking the table.
struct BadLine {
  std::string script;
  int line;
  std::string mentions;
};

class ScriptParseError : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseError, NamesTheFirstBadLine) {
  auto r = s::parse(GetParam().script);
  auto* e = std::get_if<s::ParseError>(&r);
  // ASSERT, because the pointer is followed on the next lines.
  ASSERT_NE(e, nullptr) << "parsed without error";
  EXPECT_EQ(e->line, GetParam().line);
  EXPECT_NE(e->message.find(GetParam().mentions), std::string::npos) << e->message;
}

const std::vector<BadLine> kBadLines{BadLine{"jump", 1, "unknown command \"jump\""},
                                     BadLine{"wait 1\n# note\n\nWAIT 1", 4, "unknown command"},
                                     BadLine{"dump\nwait", 2, "wait needs one number"},
                                     BadLine{"wait -1", 1, "negative"},
                                     BadLine{"wait 1s", 1, "not a number"},
                                     BadLine{"wait nan", 1, "not a number"},
                                     BadLine{"wait 1 2", 1, "wait needs one number"},
                                     BadLine{"wait 1e300", 1, "at most"},
                                     BadLine{"frames 1.5", 1, "not a whole number"},
                                     BadLine{"frames -2", 1, "not a whole number"},
                                     BadLine{"frames", 1, "frames needs"},
                                     BadLine{"tap", 1, "tap needs"},
                                     BadLine{"tap   # nothing", 1, "tap needs"},
                                     BadLine{"tap a//b", 1, "empty part"},
                                     BadLine{"probe /b", 1, "empty part"},
                                     BadLine{"hold up", 1, "left or right"},
                                     BadLine{"hold", 1, "left or right"},
                                     BadLine{"release now", 1, "takes no arguments"},
                                     BadLine{"key tap", 1, "key needs"},
                                     BadLine{"key press left", 1, "not down, up or tap"},
                                     BadLine{"key down ctrl", 1, "not left, right, escape, up, down"},
                                     BadLine{"pad tap", 1, "pad needs"},
                                     BadLine{"pad hold a", 1, "not down, up or tap"},
                                     BadLine{"pad tap x", 1, "not a, b, dpad-left"},
                                     BadLine{"pad tap left", 1, "not a, b, dpad-left"},
                                     BadLine{"autopilot yes", 1, "on or off"},
                                     BadLine{"network", 1, "on or off"},
                                     BadLine{"today 2025-01-05", 1, "dd/MM/yyyy"},
                                     BadLine{"today 31/04/2025", 1, "dd/MM/yyyy"},
                                     BadLine{"today 29/02/2025", 1, "dd/MM/yyyy"},
                                     BadLine{"dump all", 1, "takes no arguments"},
                                     BadLine{"controls x", 1, "takes no arguments"},
                                     BadLine{"shot", 1, "shot needs a file"}};

// The script text itself names the case.
INSTANTIATE_TEST_SUITE_P(Table, ScriptParseError, testing::ValuesIn(kBadLines),
                         test::caseNames(kBadLines, [](const BadLine& b) { return b.script; }));

// A wait in seconds and the number of frames it must run, at 60 frames to the second.
struct WaitCase {
  double seconds;
  uint64_t frames;
};

class WaitFrames : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitFrames, RunUntilTheFrameTimeReachesTheWait) {
  EXPECT_EQ(s::framesForWait(GetParam().seconds), GetParam().frames);
}

// A part of a frame counts as a whole one: 0.01 s is 0.6 of a frame and gives 1, and 0.017 s is
// 1.02 frames and gives 2. But 0.0166667 s, a sixtieth as one would type it, is 1.000002 frames
// and must still give 1, so plain rounding up without a small tolerance would fail.
const std::vector<WaitCase> kWaits{WaitCase{0, 0},     WaitCase{1, 60},       WaitCase{0.5, 30},
                                   WaitCase{0.01, 1},  WaitCase{1.0 / 60, 1}, WaitCase{0.0166667, 1},
                                   WaitCase{0.017, 2}, WaitCase{10, 600},     WaitCase{2.5, 150}};

// "0.0166667s is 1 frame" -> 0_0166667s_is_1_frame
std::string waitWords(const WaitCase& c) {
  char seconds[32];
  // Twelve digits keep 1.0 / 60 and 0.0166667 apart. std::to_string would print both as 0.016667,
  // and gtest does not accept two cases with the same name.
  std::snprintf(seconds, sizeof seconds, "%.12g", c.seconds);
  return std::string(seconds) + "s is " + std::to_string(c.frames) + (c.frames == 1 ? " frame" : " frames");
}

INSTANTIATE_TEST_SUITE_P(Table, WaitFrames, testing::ValuesIn(kWaits), test::caseNames(kWaits, waitWords));

}  // namespace
