/*
 * Keeps one process-wide factory in a function-local static, built on first use, so registration
 * order between source files cannot matter.
 */
#include "app/autopilot.h"

#include <utility>

namespace app {
namespace {
AutopilotFactory& factory() {
  static AutopilotFactory f;
  return f;
}
}  // namespace

AutopilotFactory setAutopilotFactory(AutopilotFactory f) { return std::exchange(factory(), std::move(f)); }

std::unique_ptr<Autopilot> makeAutopilot() { return factory() ? factory()() : nullptr; }

}  // namespace app
