/*
 * Creates the one shared hook table, entries empty, on first use.
 */
#include "game/ui/home_screen_hooks.h"

namespace game {

HomeScreenHooks& HomeScreenHooks::get() {
  static HomeScreenHooks hooks;
  return hooks;
}

}  // namespace game
