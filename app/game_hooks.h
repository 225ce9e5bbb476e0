#pragma once
// What the headless runner learns from the game: its members of `dump` and the
// built-in player.

namespace app {

void registerGameHooks();

}  // namespace app
