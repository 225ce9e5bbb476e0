#pragma once
// Runs a script against a world, one frame at a time, reading its lines as it
// goes: before each frame the runner sets the input for it (and runs the
// commands that take no time); the caller then runs the frame. The headless runner loops over frames of
// 1/60 s itself; the window calls beforeFrame() from its frame hook.
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "app/autopilot.h"
#include "app/script.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"

namespace app {

class ScriptRunner {
 public:
  enum class Status { NeedFrame, Finished, Failed };

  // out receives command output (dump, probe, controls), one line each. The
  // installed device answers `network` and reports opened URLs and shares.
  // script is read as the run needs its next command, and must outlive the runner.
  ScriptRunner(std::istream& script, eng::World& world, std::ostream& out);
  ~ScriptRunner();

  // Call before each frame. NeedFrame: run one frame, then call again.
  // Finished: the script is done. Failed: error() says why ("line N: ...").
  Status beforeFrame();

  // Runs the whole script with headless frames of exactly 1/60 s. Stops early
  // (as finished) when the game quits. Returns the status it ended with.
  Status runHeadless();

  // Where `pad` presses go. By default the virtual gamepad's buttons reach the
  // game as the keys a real gamepad's do (A is Enter, B the back key, the
  // D-pad the arrows); the window hands them to a virtual SDL controller instead.
  using PadSink = std::function<void(eng::PadButton, bool down)>;
  void setPadSink(PadSink sink) { padSink_ = std::move(sink); }

  // The player `autopilot on` starts: the game's built-in one unless another
  // is handed in; with none, `autopilot on` is refused.
  using AutopilotMaker = std::function<std::unique_ptr<Autopilot>()>;
  void setAutopilotMaker(AutopilotMaker make) { makeAutopilot_ = std::move(make); }

  // Where the runner stands: NeedFrame while commands remain.
  Status status() const { return status_; }
  const std::string& error() const { return error_; }
  // Frames this runner has asked for so far.
  uint64_t framesRun() const { return framesRun_; }

 private:
  // Input to set before a run of `count` frames (applied before the first);
  // false, with the run failed, when the command cannot go on.
  struct Step {
    std::function<bool()> before;
    uint64_t count;
  };

  // Executes one command; false (with error_ set) when it fails.
  bool execute(const script::Command& c);
  // Each command: true when the script goes on, false after fail().
  bool run(const script::Wait& w, int line);
  bool run(const script::Frames& f, int line);
  bool run(const script::Tap& t, int line);
  bool run(const script::Hold& h, int line);
  bool run(const script::Release& r, int line);
  bool run(const script::KeyCommand& k, int line);
  bool run(const script::PadCommand& p, int line);
  bool run(const script::Autopilot& a, int line);
  bool run(const script::Network& n, int line);
  bool run(const script::Today& t, int line);
  bool run(const script::Dump& d, int line);
  bool run(const script::Probe& p, int line);
  bool run(const script::Controls& c, int line);
  bool run(const script::Shot& s, int line);
  // How a key or a pad button is named in a refusal: "key tap up: the key is held...".
  struct Names {
    std::string command, kind, button;
  };
  // One path for keys and pad buttons: down, up, or a tap over the next two frames
  // (refused while the script holds it down); send delivers a press or a release.
  template <class Button>
  bool press(std::set<Button>& held, Button button, script::KeyAction action,
             const std::function<void(bool down)>& send, const Names& names, int line);
  // Owes n frames, the first after `before` (which may fail the script).
  void frames(uint64_t n, std::function<bool()> before = nullptr);
  // Owes one frame after `before`.
  void frame(std::function<void()> before);
  void fail(int line, const std::string& message);
  void print(const std::string& line);

  script::Reader script_;
  eng::World& world_;
  std::ostream& out_;
  int line_ = 0;            // the line of the command whose frames run now
  std::deque<Step> steps_;  // frames still owed by the last command
  std::unique_ptr<Autopilot> autopilot_;
  AutopilotMaker makeAutopilot_;
  PadSink padSink_;
  // Keys and gamepad buttons the script holds down (`key down`, `pad down`):
  // a held one cannot be tapped.
  std::set<eng::Key> keysDown_;
  std::set<eng::PadButton> padDown_;
  std::string error_;
  Status status_ = Status::NeedFrame;
  uint64_t framesRun_ = 0;
};

}  // namespace app
