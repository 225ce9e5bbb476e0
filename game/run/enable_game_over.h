#pragma once
// Fills in a result panel each time it is shown: best score, run score, coins, a
// celebration on a new best score, and whether the rewarded-video offer shows.
// What each scene's panel shows is that scene's fill; the parts both share are here.
#include <functional>
#include <map>
#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

class EnableGameOver : public eng::Component {
 public:
  void onEnable() override;

  // A scene's fill, by scene index: the scene's manager sets its own when it is made.
  using Fill = void (*)(EnableGameOver& panel);
  static void setFill(int sceneIndex, Fill fill);

  // Writes the best score, copies the run's score and writes the balance, each label
  // when it is there.
  static void fillScores(eng::ui::Text* best, eng::ui::Text* score, const eng::ui::Text* runScore,
                         eng::ui::Text* coins);
  // A new best score: its sound, and the burst at the best-score label (turned as the
  // car is, when there is one).
  void celebrate(eng::ui::Text* best, const eng::Template& burst, const eng::GameObject* car);

  // The endless controller's continue flag: its own while one is up (it fills in
  // liveOneTimeContinue), else as its last instance left it, for the level scene,
  // which has no controller of its own.
  static bool oneTimeContinue();
  static std::function<std::optional<bool>()> liveOneTimeContinue;
  static bool lastOneTimeContinue();
  static void rememberOneTimeContinue(bool used);

 private:
  static std::map<int, Fill>& fills();
};

}  // namespace game
