/*
 * Turns script commands into input on the world and into frames owed. beforeFrame() reads commands
 * only while steps_ is empty; execute() hands each to its run() overload, which acts at once or
 * queues steps through frames() and frame(), and each later call then pays off one frame of the
 * front step. A run() that returns false must have called fail() first, because beforeFrame() then
 * returns status_ as it stands. Once status_ leaves NeedFrame, beforeFrame() reads and runs
 * nothing more.
 */
#include "app/script_runner.h"

#include <exception>

#include "app/dump.h"
#include "app/level_autopilot.h"
#include "app/object_path.h"
#include "app/pointer_spot.h"
#include "app/screenshot.h"
#include "app/ui_access.h"
#include "engine/core/date.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace app {
namespace {
// An indent of -1 keeps the JSON on one line, and the replace handler substitutes U+FFFD for
// invalid UTF-8, where the default handler would throw.
std::string toLine(const nlohmann::json& j) {
  // Names come from game content; never let an odd byte end the run.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::unique_ptr<Autopilot> builtInPlayer() { return std::make_unique<GameAutopilot>(); }
}  // namespace

ScriptRunner::ScriptRunner(std::istream& script, eng::World& world, std::ostream& out)
    : script_(script), world_(world), out_(out), makeAutopilot_(builtInPlayer) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::fail(int line, const std::string& message) {
  // The message may quote the script's own bytes: made valid UTF-8, as the JSON output is.
  error_ = "line " + std::to_string(line) + ": " + eng::utf8::sanitize(message);
  status_ = Status::Failed;
}

// Flushed line by line, so a program driving the script through a pipe can read an answer before
// it sends its next command.
void ScriptRunner::print(const std::string& line) { out_ << line << '\n' << std::flush; }

ScriptRunner::Status ScriptRunner::beforeFrame() {
  if (status_ != Status::NeedFrame) return status_;
  // Commands that owe no frames run back to back within one call: `key down left`, `dump`, `frames
  // 3` all take effect before the first of the three frames.
  while (steps_.empty()) {
    auto next = script_.next();
    if (std::holds_alternative<script::Reader::End>(next)) {
      if (autopilot_) autopilot_->stop(world_.input);
      status_ = Status::Finished;
      return status_;
    }
    if (auto* e = std::get_if<script::ParseError>(&next)) {
      fail(e->line, e->message);
      return status_;
    }
    const script::Command& c = std::get<script::Command>(next);
    line_ = c.line;
    bool ok = false;
    try {
      ok = execute(c);
    } catch (const std::exception& e) {
      fail(c.line, std::string("failed: ") + e.what());
    }
    if (!ok) return status_;
  }
  Step& step = steps_.front();
  // The callback belongs to the step's first frame only. It is moved out and the member cleared,
  // since a moved-from std::function need not be empty and would otherwise be tested again on the
  // next frame.
  if (step.before) {
    auto before = std::move(step.before);
    step.before = nullptr;
    if (!before()) return status_;
  }
  // The count is at least 1 here, as frames() drops zero. With `frames 3` it goes 2, 1, 0: the
  // third call pops the step yet still asks for its frame, and the fourth reads the next command.
  // `step` dangles after the pop.
  if (--step.count == 0) steps_.pop_front();
  // Runs after the step's own input is set, so the autopilot sees a tap's press or release in the
  // same frame.
  if (autopilot_) {
    try {
      autopilot_->frame(world_, world_.input);
    } catch (const std::exception& e) {
      fail(line_, std::string("the autopilot failed: ") + e.what());
      return status_;
    }
  }
  ++framesRun_;
  return status_;
}

ScriptRunner::Status ScriptRunner::runHeadless() {
  while (beforeFrame() == Status::NeedFrame) {
    try {
      world_.frame(eng::World::kHeadlessStep);
    } catch (const std::exception& e) {
      fail(line_, std::string("the game failed in frame ") + std::to_string(world_.clock.frame) + ": " + e.what());
      break;
    }
    // Setting Finished makes the loop's next beforeFrame() return at once, without reading another
    // line.
    if (world_.quitRequested()) {
      eng::log::info("runner: the game quit after frame ", world_.clock.frame, "; the rest of the script is skipped");
      status_ = Status::Finished;
    }
  }
  return status_;
}

// The overload is picked by the type the variant holds, so a new alternative in script::Action
// does not compile until it has a run().
bool ScriptRunner::execute(const script::Command& c) {
  return std::visit([&](const auto& action) { return run(action, c.line); }, c.action);
}

void ScriptRunner::frames(uint64_t n, std::function<bool()> before) {
  if (n > 0) steps_.push_back({std::move(before), n});
}

void ScriptRunner::frame(std::function<void()> before) {
  frames(1, [before = std::move(before)] {
    before();
    return true;
  });
}

bool ScriptRunner::run(const script::Wait& w, int) {
  frames(script::framesForWait(w.seconds));
  return true;
}

bool ScriptRunner::run(const script::Frames& f, int) {
  frames(f.count);
  return true;
}

// A tap takes two frames: the press is set before the first, the release before the second. The
// spot is found now, before either runs.
bool ScriptRunner::run(const script::Tap& t, int line) {
  eng::Input& input = world_.input;
  if (input.pointerHeld) {
    fail(line, "tap " + t.name + ": the pointer is held; release it first");
    return false;
  }
  ui::TapSpot spot = ui::tapSpot(world_, t.name);
  if (!spot.at) {
    fail(line, "tap " + t.name + ": " + spot.whyNot);
    return false;
  }
  eng::Vec2 at = *spot.at;
  frame([&input, at] { input.pointerDown(at); });
  // What the press met in its frame: a panel shown in that very frame (the
  // splash, as the game starts) takes it.
  frames(1, [this, &input, at, control = spot.control, name = t.name, line] {
    // Ownership is asked before pointerUp, while the press is still held. The refusal releases the
    // pointer too, so a failed tap does not leave it down.
    std::string why;
    if (!ui::pressBelongsTo(world_, control.get(), at, &why)) {
      input.pointerUp(at);
      fail(line, "tap " + name + ": " + why);
      return false;
    }
    input.pointerUp(at);
    return true;
  });
  return true;
}

bool ScriptRunner::run(const script::Hold& h, int line) {
  eng::Input& input = world_.input;
  auto at = freePointerSpot(world_, h.side);
  if (!at) {
    fail(line, std::string("hold: no point on the ") + (h.side == script::Side::Left ? "left" : "right") +
                   " half is free of controls");
    return false;
  }
  // With the pointer already down, `hold right` after `hold left` moves the same press across
  // instead of starting another. No frame is owed; the next one sees the change.
  if (input.pointerHeld)
    input.pointerMove(*at);
  else
    input.pointerDown(*at);
  return true;
}

bool ScriptRunner::run(const script::Release&, int) {
  world_.input.pointerUp(world_.input.pointer);
  return true;
}

// Only Down and Up touch `held`; a tap never enters it. After `key down left`, `key tap left` is
// refused, as the tap's release would end the hold.
template <class Button>
bool ScriptRunner::press(std::set<Button>& held, Button button, script::KeyAction action,
                         const std::function<void(bool down)>& send, const Names& names, int line) {
  switch (action) {
    case script::KeyAction::Down:
      held.insert(button);
      send(true);
      break;
    case script::KeyAction::Up:
      held.erase(button);
      send(false);
      break;
    case script::KeyAction::Tap:
      if (held.count(button)) {
        fail(line, names.command + " tap " + names.button + ": the " + names.kind + " is held; " + names.command +
                       " up " + names.button + " first");
        return false;
      }
      // `send` is captured by copy because the caller's function object is gone by the time these
      // steps run.
      frame([send] { send(true); });
      frame([send] { send(false); });
      break;
  }
  return true;
}

bool ScriptRunner::run(const script::KeyCommand& k, int line) {
  eng::Input& input = world_.input;
  const eng::Key key = k.key;
  auto send = [&input, key](bool down) {
    if (down)
      input.keyDown(key);
    else
      input.keyUp(key);
  };
  return press(keysDown_, key, k.action, send, {"key", "key", script::keyName(key)}, line);
}

bool ScriptRunner::run(const script::PadCommand& p, int line) {
  PadSink sink = padSink_;
  if (!sink) {
    eng::Input& input = world_.input;
    sink = [&input](eng::PadButton b, bool down) {
      input.gamepadConnected = true;  // the virtual pad, plugged in by its first use
      if (down)
        input.keyDown(eng::keyFor(b));
      else
        input.keyUp(eng::keyFor(b));
    };
  }
  const eng::PadButton b = p.button;
  auto send = [sink, b](bool down) { sink(b, down); };
  return press(padDown_, b, p.action, send, {"pad", "button", script::padButtonName(b)}, line);
}

// Turning on an autopilot that is already on keeps the current player, and turning off an absent
// one succeeds.
bool ScriptRunner::run(const script::Autopilot& a, int line) {
  if (!a.on) {
    if (autopilot_) autopilot_->stop(world_.input);
    autopilot_.reset();
    return true;
  }
  if (autopilot_) return true;
  if (makeAutopilot_) autopilot_ = makeAutopilot_();
  if (!autopilot_) {
    fail(line, "autopilot unavailable");
    return false;
  }
  return true;
}

bool ScriptRunner::run(const script::Network& n, int line) {
  if (!eng::Device::get().setNetworkReachable(n.on)) {
    fail(line, "network: the device of this run cannot be switched");
    return false;
  }
  return true;
}

bool ScriptRunner::run(const script::Today& t, int line) {
  if (!eng::date::setTodayOverride(t.date)) {
    fail(line, "today: \"" + t.date + "\" is not a date in the form dd/MM/yyyy");
    return false;
  }
  return true;
}

bool ScriptRunner::run(const script::Dump&, int) {
  print(toLine(dumpState(world_)));
  return true;
}

// A missing object is an answer, not a failure: it prints exists, active and interactable as false
// and text as null, and the script goes on.
bool ScriptRunner::run(const script::Probe& p, int) {
  eng::GameObject* o = findForProbe(world_, p.name);
  nlohmann::json j = {{"name", p.name}, {"exists", o != nullptr}};
  j["active"] = o && o->activeInHierarchy();
  std::optional<std::string> text = o ? ui::textOf(*o) : std::nullopt;
  j["text"] = text ? nlohmann::json(*text) : nlohmann::json(nullptr);
  j["interactable"] = o && ui::isInteractable(*o);
  print(toLine(j));
  return true;
}

bool ScriptRunner::run(const script::Controls&, int) {
  print(toLine(nlohmann::json(ui::controlNames(world_))));
  return true;
}

bool ScriptRunner::run(const script::Shot& s, int line) {
  std::string why;
  if (!saveShot(world_, s.file, &why)) {
    fail(line, "shot " + s.file + ": " + why);
    return false;
  }
  return true;
}

}  // namespace app
