#include "app/script_runner.h"

#include <exception>

#include "app/dump.h"
#include "app/object_path.h"
#include "app/pointer_spot.h"
#include "app/screenshot.h"
#include "app/ui_access.h"
#include "engine/core/date.h"
#include "engine/core/log.h"

namespace app {
namespace {
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string toLine(const nlohmann::json& j) {
  // Names come from game content; never let an odd byte end the run.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

ScriptRunner::ScriptRunner(std::istream& script, eng::World& world, std::ostream& out, eng::HeadlessDevice* device)
    : script_(script), world_(world), out_(out), device_(device) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::fail(int line, const std::string& message) {
  error_ = "line " + std::to_string(line) + ": " + message;
  status_ = Status::Failed;
}

void ScriptRunner::print(const std::string& line) { out_ << line << '\n' << std::flush; }

ScriptRunner::Status ScriptRunner::beforeFrame() {
  if (status_ != Status::NeedFrame) return status_;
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
  if (step.before) {
    auto before = std::move(step.before);
    step.before = nullptr;
    if (!before()) return status_;
  }
  if (--step.count == 0) steps_.pop_front();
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
    if (world_.quitRequested()) {
      eng::log::info("runner: the game quit after frame ", world_.clock.frame, "; the rest of the script is skipped");
      status_ = Status::Finished;
    }
  }
  return status_;
}

bool ScriptRunner::execute(const script::Command& c) {
  eng::Input& input = world_.input;
  auto framesThen = [&](uint64_t n, std::function<bool()> before) {
    if (n > 0) steps_.push_back({std::move(before), n});
  };
  auto frames = [&](uint64_t n, std::function<void()> before = nullptr) {
    framesThen(n, before ? std::function<bool()>([before] {
                 before();
                 return true;
               })
                         : nullptr);
  };
  return std::visit(Overloaded{
                        [&](const script::Wait& w) {
                          frames(script::framesForWait(w.seconds));
                          return true;
                        },
                        [&](const script::Frames& f) {
                          frames(f.count);
                          return true;
                        },
                        [&](const script::Tap& t) {
                          if (input.pointerHeld) {
                            fail(c.line, "tap " + t.name + ": the pointer is held; release it first");
                            return false;
                          }
                          ui::TapSpot spot = ui::tapSpot(world_, t.name);
                          if (!spot.at) {
                            fail(c.line, "tap " + t.name + ": " + spot.whyNot);
                            return false;
                          }
                          eng::Vec2 at = *spot.at;
                          frames(1, [&input, at] { input.pointerDown(at); });
                          // What the press met in its frame: a panel shown in that
                          // very frame (the splash, as the game starts) takes it.
                          framesThen(1, [this, &input, at, control = spot.control, name = t.name, line = c.line] {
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
                        },
                        [&](const script::Hold& h) {
                          auto at = freePointerSpot(world_, h.side);
                          if (!at) {
                            fail(c.line, std::string("hold: no point on the ") +
                                             (h.side == script::Side::Left ? "left" : "right") +
                                             " half is free of controls");
                            return false;
                          }
                          if (input.pointerHeld)
                            input.pointerMove(*at);
                          else
                            input.pointerDown(*at);
                          return true;
                        },
                        [&](const script::Release&) {
                          input.pointerUp(input.pointer);
                          return true;
                        },
                        [&](const script::KeyCommand& k) {
                          switch (k.action) {
                            case script::KeyAction::Down:
                              keysDown_.insert(k.key);
                              input.keyDown(k.key);
                              break;
                            case script::KeyAction::Up:
                              keysDown_.erase(k.key);
                              input.keyUp(k.key);
                              break;
                            case script::KeyAction::Tap: {
                              if (keysDown_.count(k.key)) {
                                const std::string name = script::keyName(k.key);
                                fail(c.line, "key tap " + name + ": the key is held; key up " + name + " first");
                                return false;
                              }
                              eng::Key key = k.key;
                              frames(1, [&input, key] { input.keyDown(key); });
                              frames(1, [&input, key] { input.keyUp(key); });
                              break;
                            }
                          }
                          return true;
                        },
                        [&](const script::PadCommand& p) {
                          PadSink sink = padSink_;
                          if (!sink)
                            sink = [&input](eng::PadButton b, bool down) {
                              input.gamepadConnected = true;  // the virtual pad, plugged in by its first use
                              if (down)
                                input.keyDown(eng::keyFor(b));
                              else
                                input.keyUp(eng::keyFor(b));
                            };
                          eng::PadButton b = p.button;
                          switch (p.action) {
                            case script::KeyAction::Down:
                              padDown_.insert(b);
                              sink(b, true);
                              break;
                            case script::KeyAction::Up:
                              padDown_.erase(b);
                              sink(b, false);
                              break;
                            case script::KeyAction::Tap:
                              if (padDown_.count(b)) {
                                const std::string name = script::padButtonName(b);
                                fail(c.line, "pad tap " + name + ": the button is held; pad up " + name + " first");
                                return false;
                              }
                              frames(1, [sink, b] { sink(b, true); });
                              frames(1, [sink, b] { sink(b, false); });
                              break;
                          }
                          return true;
                        },
                        [&](const script::Autopilot& a) {
                          if (!a.on) {
                            if (autopilot_) autopilot_->stop(input);
                            autopilot_.reset();
                            return true;
                          }
                          if (autopilot_) return true;
                          autopilot_ = makeAutopilot();
                          if (!autopilot_) {
                            fail(c.line, "autopilot unavailable");
                            return false;
                          }
                          return true;
                        },
                        [&](const script::Network& n) {
                          if (!device_) {
                            fail(c.line, "network: the device of this run cannot be switched");
                            return false;
                          }
                          device_->setNetworkReachable(n.on);
                          return true;
                        },
                        [&](const script::Today& t) {
                          if (!eng::date::setTodayOverride(t.date)) {
                            fail(c.line, "today: \"" + t.date + "\" is not a date in the form dd/MM/yyyy");
                            return false;
                          }
                          return true;
                        },
                        [&](const script::Dump&) {
                          print(toLine(dumpState(world_)));
                          return true;
                        },
                        [&](const script::Probe& p) {
                          eng::GameObject* o = findForProbe(world_, p.name);
                          nlohmann::json j = {{"name", p.name}, {"exists", o != nullptr}};
                          j["active"] = o && o->activeInHierarchy();
                          std::optional<std::string> text = o ? ui::textOf(*o) : std::nullopt;
                          j["text"] = text ? nlohmann::json(*text) : nlohmann::json(nullptr);
                          j["interactable"] = o && ui::isInteractable(*o);
                          print(toLine(j));
                          return true;
                        },
                        [&](const script::Controls&) {
                          print(toLine(nlohmann::json(ui::controlNames(world_))));
                          return true;
                        },
                        [&](const script::Shot& s) {
                          std::string why;
                          if (!saveShot(world_, s.file, &why)) {
                            fail(c.line, "shot " + s.file + ": " + why);
                            return false;
                          }
                          return true;
                        },
                    },
                    c.action);
}

}  // namespace app
