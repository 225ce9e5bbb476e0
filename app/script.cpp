/*
 * Turns script text into typed commands, a line at a time. Reader::next gathers a line from the
 * stream's buffer and gives it to parseLine, which drops the comment, splits off the command word
 * and calls the parser listed for it in kCommands. That parser checks the arguments and returns a
 * Command or a ParseError, both with the line number. Lines with nothing on them are skipped, and
 * the first error ends the reading for good. The parse functions run a Reader to its end and
 * collect a whole Script.
 */
#include "app/script.h"

#include <cmath>
#include <iterator>
#include <sstream>

#include "app/exact_number.h"
#include "engine/core/date.h"
#include "engine/core/world.h"

namespace app::script {
namespace {

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(ws);
  // e is the index of the last character kept, hence the + 1: in \"  ab \" b is 2 and e is 3,
  // which gives a length of 2.
  return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::optional<bool> onOff(const std::string& s) {
  if (s == "on") return true;
  if (s == "off") return false;
  return std::nullopt;
}

// Several names may share a key, and order matters: keyName returns the first match, so Left reads
// back as \"left\", not \"a\", and Pause as \"p\". keyNameList also prints the names in this
// order.
const std::pair<const char*, eng::Key> kKeyNames[] = {
    {"left", eng::Key::Left},  {"right", eng::Key::Right}, {"escape", eng::Key::Back}, {"up", eng::Key::Up},
    {"down", eng::Key::Down},  {"enter", eng::Key::Enter}, {"space", eng::Key::Space}, {"tab", eng::Key::Tab},
    {"a", eng::Key::Left},     {"d", eng::Key::Right},     {"p", eng::Key::Pause},     {"pause", eng::Key::Pause},
    {"shift", eng::Key::Shift}};
const std::pair<const char*, eng::PadButton> kPadButtonNames[] = {{"a", eng::PadButton::A},
                                                                  {"b", eng::PadButton::B},
                                                                  {"dpad-left", eng::PadButton::DpadLeft},
                                                                  {"dpad-right", eng::PadButton::DpadRight},
                                                                  {"dpad-up", eng::PadButton::DpadUp},
                                                                  {"dpad-down", eng::PadButton::DpadDown}};

std::optional<eng::Key> keyNamed(const std::string& s) {
  for (const auto& [name, key] : kKeyNames)
    if (s == name) return key;
  return std::nullopt;
}

// "left, right, ... or shift": every name the key command takes, from the table.
std::string keyNameList() {
  std::string list;
  const std::size_t count = std::size(kKeyNames);
  for (std::size_t i = 0; i < count; ++i) {
    // The last name is joined with \" or \", the ones between with a comma.
    if (i > 0) list += i + 1 == count ? " or " : ", ";
    list += kKeyNames[i].first;
  }
  return list;
}

std::optional<eng::PadButton> padButtonNamed(const std::string& s) {
  for (const auto& [name, button] : kPadButtonNames)
    if (s == name) return button;
  return std::nullopt;
}

std::optional<KeyAction> keyActionNamed(const std::string& s) {
  if (s == "down") return KeyAction::Down;
  if (s == "up") return KeyAction::Up;
  if (s == "tap") return KeyAction::Tap;
  return std::nullopt;
}

}  // namespace

// The reverse of keyNamed; a key that has no row in the table gives \"?\".
std::string keyName(eng::Key key) {
  for (const auto& [name, k] : kKeyNames)
    if (k == key) return name;
  return "?";
}

std::string padButtonName(eng::PadButton button) {
  for (const auto& [name, b] : kPadButtonNames)
    if (b == button) return name;
  return "?";
}

// Rounds up to whole frames, after taking off a microsecond so that rounding noise just above a
// whole number does not add a frame. At 60 frames a second, 0.1 s gives 5.99994 and so 6 frames. A
// wait of 0 comes out at or below zero and is caught before the cast, because converting a
// negative double to an unsigned type is undefined.
uint64_t framesForWait(double seconds) {
  double n = std::ceil((seconds - 1e-6) * eng::World::kHeadlessFramesPerSecond);
  return n <= 0 ? 0 : static_cast<uint64_t>(n);
}

namespace {

using Parsed = std::variant<std::monostate, Command, ParseError>;

// A script line: its command word and what follows it.
struct Words {
  int line;
  std::string name;               // the command
  std::string rest;               // everything after it, trimmed
  std::vector<std::string> args;  // rest split at white space
  Parsed error(std::string message) const { return ParseError{line, std::move(message)}; }
  Parsed ok(Action a) const { return Command{line, std::move(a)}; }
  Parsed noArgs(Action a) const { return args.empty() ? ok(std::move(a)) : error(name + " takes no arguments"); }
};

Parsed parseWait(const Words& w) {
  if (w.args.size() != 1) return w.error("wait needs one number of seconds, e.g. wait 1.5");
  const std::string& a = w.args[0];
  auto seconds = exactNumber<double>(a);
  if (!seconds) return w.error("wait: \"" + a + "\" is not a number of seconds");
  const double s = *seconds;
  if (s < 0) return w.error("wait: seconds must not be negative");
  if (s > kMaxWait) return w.error("wait: at most " + std::to_string(static_cast<long long>(kMaxWait)) + " seconds");
  return w.ok(Wait{s});
}

Parsed parseFrames(const Words& w) {
  if (w.args.size() != 1) return w.error("frames needs one whole number, e.g. frames 10");
  const std::string& a = w.args[0];
  auto count = exactNumber<uint64_t>(a);
  if (!count) return w.error("frames: \"" + a + "\" is not a whole number of frames");
  const uint64_t n = *count;
  // The limit is the longest wait counted in frames, so both commands allow the same span.
  if (n > framesForWait(kMaxWait)) return w.error("frames: at most " + std::to_string(framesForWait(kMaxWait)));
  return w.ok(Frames{n});
}

// tap and probe: a control name or a PARENT/CHILD path.
Parsed parsePath(const Words& w) {
  // Uses rest and not args, so a name may contain spaces: `tap Play Again` looks for \"Play
  // Again\".
  const std::string& rest = w.rest;
  if (rest.empty()) return w.error(w.name + " needs a control name or a PARENT/CHILD path");
  // Refuses `/A`, `A/` and `A//B`. front and back need a non-empty string, which the check above
  // ensures.
  if (rest.front() == '/' || rest.back() == '/' || rest.find("//") != std::string::npos)
    return w.error(w.name + ": \"" + rest + "\" has an empty part in its path");
  // Anything but tap becomes a Probe, so another command routed here in kCommands would need its
  // own branch.
  if (w.name == "tap") return w.ok(Tap{rest});
  return w.ok(Probe{rest});
}

Parsed parseHold(const Words& w) {
  // The count is tested first, which keeps args[0] from being read when there is none.
  if (w.args.size() != 1 || (w.args[0] != "left" && w.args[0] != "right")) return w.error("hold needs left or right");
  return w.ok(Hold{w.args[0] == "left" ? Side::Left : Side::Right});
}

// key and pad: an action, then a key or a gamepad button.
Parsed parsePress(const Words& w) {
  const bool pad = w.name == "pad";
  if (w.args.size() != 2)
    return w.error(pad ? "pad needs an action and a button, e.g. pad tap a"
                       : "key needs an action and a key, e.g. key tap escape");
  auto action = keyActionNamed(w.args[0]);
  if (!action) return w.error(w.name + ": \"" + w.args[0] + "\" is not down, up or tap");
  if (pad) {
    auto button = padButtonNamed(w.args[1]);
    if (!button) return w.error("pad: \"" + w.args[1] + "\" is not a, b, dpad-left, dpad-right, dpad-up or dpad-down");
    return w.ok(PadCommand{*action, *button});
  }
  auto key = keyNamed(w.args[1]);
  if (!key) return w.error("key: \"" + w.args[1] + "\" is not " + keyNameList());
  return w.ok(KeyCommand{*action, *key});
}

// autopilot and network: on or off.
Parsed parseSwitch(const Words& w) {
  auto on = w.args.size() == 1 ? onOff(w.args[0]) : std::nullopt;
  // Asks whether a word was recognised, not what it said: `off` gives a filled optional holding
  // false and passes.
  if (!on) return w.error(w.name + " needs on or off");
  if (w.name == "autopilot") return w.ok(Autopilot{*on});
  return w.ok(Network{*on});
}

Parsed parseToday(const Words& w) {
  if (w.args.size() != 1 || !eng::date::isValid(w.args[0])) return w.error("today needs a date in the form dd/MM/yyyy");
  return w.ok(Today{w.args[0]});
}

Parsed parseShot(const Words& w) {
  // The name is the whole rest of the line, spaces included. It cannot contain a #, since
  // parseLine has already cut the line there.
  if (w.rest.empty()) return w.error("shot needs a file name, e.g. shot home.png");
  return w.ok(Shot{w.rest});
}

// Where two commands share a parser, the parser tells them apart by w.name, so the names here must
// match those it compares with.
const std::pair<const char*, Parsed (*)(const Words&)> kCommands[] = {
    {"wait", parseWait},
    {"frames", parseFrames},
    {"tap", parsePath},
    {"probe", parsePath},
    {"hold", parseHold},
    {"release", [](const Words& w) { return w.noArgs(Release{}); }},
    {"key", parsePress},
    {"pad", parsePress},
    {"autopilot", parseSwitch},
    {"network", parseSwitch},
    {"today", parseToday},
    {"dump", [](const Words& w) { return w.noArgs(Dump{}); }},
    {"controls", [](const Words& w) { return w.noArgs(Controls{}); }},
    {"shot", parseShot},
};

}  // namespace

std::variant<std::monostate, Command, ParseError> parseLine(const std::string& raw, int line) {
  std::string text = raw;
  // A # starts a comment anywhere, even inside a word: `tap A#1` is read as `tap A`.
  if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
  text = trim(text);
  if (text.empty()) return std::monostate{};
  const size_t space = text.find_first_of(" \t");
  // With no space in the line, substr(0, npos) takes all of it as the name and rest stays empty.
  // args is filled afterwards because it is split from the rest stored here.
  Words w{line, text.substr(0, space), space == std::string::npos ? std::string() : trim(text.substr(space)), {}};
  w.args = words(w.rest);
  for (const auto& [name, parse] : kCommands)
    if (w.name == name) return parse(w);
  return w.error("unknown command \"" + w.name + "\"");
}

// Passes over blank and comment lines until it has a command, the end or an error. For a pipe this
// means that it reads no further than the line it returns.
std::variant<Reader::End, Command, ParseError> Reader::next() {
  // An error is final: later calls return the same one and read nothing more.
  if (failed_) return *failed_;
  std::streambuf* buf = in_.rdbuf();
  for (;;) {
    // line_ counts the lines already finished, so the one being read is line_ + 1.
    if (!buf || in_.bad()) return *(failed_ = ParseError{line_ + 1, "the script could not be read"});
    std::string text;
    bool sawAny = false, ended = false;
    for (;;) {
      int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        ended = true;
        break;
      }
      sawAny = true;
      if (c == '\n') break;
      // Tested before the character is added, so a line of exactly kMaxLineLength passes. The
      // newline has left the loop by then and does not count. The limit also bounds the memory
      // that input without newlines can take.
      if (text.size() == kMaxLineLength)
        return *(failed_ = ParseError{line_ + 1,
                                      "the line is longer than " + std::to_string(kMaxLineLength) + " characters"});
      text.push_back(char(c));
    }
    // Text that ends in a newline has no further line after it; without this test an empty one
    // would be counted.
    if (ended && !sawAny) return End{};
    // Counted for blank lines too, so that reported numbers match the script.
    auto parsed = parseLine(text, ++line_);
    if (auto* e = std::get_if<ParseError>(&parsed)) return *(failed_ = *e);
    if (auto* c = std::get_if<Command>(&parsed)) return std::move(*c);
    // Reached when the last line has no newline and holds no command. If it does hold one, that is
    // returned above and the next call finds the end.
    if (ended) return End{};
  }
}

// Stops at the first error and drops the commands collected so far.
std::variant<Script, ParseError> parse(std::istream& in) {
  Script script;
  Reader reader(in);
  for (;;) {
    auto next = reader.next();
    if (auto* e = std::get_if<ParseError>(&next)) return *e;
    if (std::holds_alternative<Reader::End>(next)) return script;
    script.commands.push_back(std::get<Command>(std::move(next)));
  }
}

std::variant<Script, ParseError> parse(const std::string& text) {
  std::istringstream in(text);
  return parse(in);
}

}  // namespace app::script
