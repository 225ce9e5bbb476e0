#pragma once
// A run stands still while its car is over (crashed, or through with a level)
// or play is paused. Each mode asks it of its own car and of what holds its
// pause flag; one that is not there (a scene still being made) holds nothing up.
namespace game {

template <class Car, class PauseHolder>
bool halted(const Car* car, const PauseHolder* pauseHolder) {
  return (car && car->isGameOver) || (pauseHolder && pauseHolder->isPause);
}

}  // namespace game
