#pragma once
// Runner scripts: one command a line, `#` to the end of a line is a comment,
// blank lines are ignored. A script is read as the game runs, a line at a time,
// so a pipe can drive the game as it plays and an endless script plays on; a
// line longer than kMaxLineLength is an error, so reading it never holds more.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/input.h"

namespace app::script {

struct Wait {
  double seconds;
};  // wait S (0 <= S <= kMaxWait)
inline constexpr double kMaxWait = 1e7;
struct Frames {
  uint64_t count;
};  // frames N
struct Tap {
  std::string name;
};  // tap NAME (or PARENT/CHILD)
enum class Side { Left, Right };
struct Hold {
  Side side;
};                  // hold left|right
struct Release {};  // release
enum class KeyAction { Down, Up, Tap };
struct KeyCommand {
  KeyAction action;
  eng::Key key;
};  // key down|up|tap left|right|escape|up|down|enter|space|tab|shift
struct PadCommand {
  KeyAction action;
  eng::PadButton button;
};  // pad down|up|tap a|b|dpad-left|...
struct Autopilot {
  bool on;
};  // autopilot on|off
struct Network {
  bool on;
};  // network on|off
struct Today {
  std::string date;
};               // today dd/MM/yyyy
struct Dump {};  // dump
struct Probe {
  std::string name;
};                   // probe NAME (or PARENT/CHILD)
struct Controls {};  // controls
struct Shot {
  std::string file;
};  // shot FILE

using Action = std::variant<Wait, Frames, Tap, Hold, Release, KeyCommand, PadCommand, Autopilot, Network, Today, Dump,
                            Probe, Controls, Shot>;

struct Command {
  int line;  // 1-based line in the script
  Action action;
};

struct ParseError {
  int line;
  std::string message;
};

struct Script {
  std::vector<Command> commands;
};

// The script's names of a key and a gamepad button ("escape", "dpad-left").
std::string keyName(eng::Key key);
std::string padButtonName(eng::PadButton button);

// Parses one line: monostate for a blank or comment-only line, a ParseError for
// a bad one.
std::variant<std::monostate, Command, ParseError> parseLine(const std::string& text, int line);

inline constexpr size_t kMaxLineLength = 4096;

// Reads commands from a stream one line at a time, skipping blank and comment
// lines, and waiting on the stream (a pipe) for the next line when it has none.
class Reader {
 public:
  struct End {};
  explicit Reader(std::istream& in) : in_(in) {}
  // The next command; End after the last line; a ParseError for a bad, over-long
  // or unreadable line (and for every call after it).
  std::variant<End, Command, ParseError> next();
  // The number of the last line read.
  int line() const { return line_; }

 private:
  std::istream& in_;
  int line_ = 0;
  std::optional<ParseError> failed_;
};

// Parses a whole script; the first bad line stops it.
std::variant<Script, ParseError> parse(std::istream& in);
std::variant<Script, ParseError> parse(const std::string& text);

// The number of 1/60 s frames that `wait seconds` runs: the least count whose
// total frame time reaches the wait within 1e-6 s, as the game clock counts a
// due time (so wait 1 is 60 frames, wait 0.01 is 1, wait 0.0166667 is 1).
uint64_t framesForWait(double seconds);

}  // namespace app::script
