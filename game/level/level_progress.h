#pragma once
// The level progress in the store: "CurrentLevel", the next level to play, and
// "PreviousScore", the score carried into it. Copies of the game on one data
// folder may play different levels at once, so the stored level only rises,
// and a carried score is stored only together with the level it belongs to, in
// one store step decided on what the store holds then.
#include <chrono>
#include <optional>

#include "engine/platform/settings_transaction.h"

namespace game {

class LevelProgress {
 public:
  // Level `level` was finished with `score`: the next level and the score are
  // stored, unless the stored level is already past the next one.
  void finished(int level, int score);
  // Level `level` crashed: its carried score goes back to 0, unless the stored
  // level has moved past it (another copy's carried score is not touched).
  void crashed(int level);
  // Offers a step the store did not take at once again, now and then; cheap
  // when none waits. Called every frame.
  void retry();
  // At the end of the scene: a step still waiting is kept by the store in
  // memory, under the rules above, decided when the store writes it.
  void settle();
  bool waiting() const { return waiting_.has_value(); }

 private:
  struct Step {
    int level;
    int score;
    bool finished;
  };
  void store(Step step);
  static eng::StepOutcome tryStore(const Step& step);

  std::optional<Step> waiting_;
  std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace game
