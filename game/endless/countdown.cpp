/*
 * Looks the counter up again after each wait, so if it is missing or destroyed only the display is
 * lost and then() still runs.
 */
#include "game/endless/countdown.h"

#include <string>

#include "engine/ui/text.h"

namespace game {

eng::Routine countDown(eng::World& world, std::function<eng::GameObject*()> start, std::function<void()> then) {
  eng::Ref<eng::GameObject> counter(start());
  for (int count = 3; count >= 1; --count) {
    if (auto* c = counter.get())
      if (auto* t = c->get<eng::ui::Text>()) t->text = std::to_string(count);
    co_await eng::wait(1.0);
  }
  then();
  if (auto* c = counter.get()) world.destroy(c);
}

}  // namespace game
