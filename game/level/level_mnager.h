#pragma once
// Runs one attempt at one numbered level: plans the level's road as a number of
// segments, lays them one at a time as the car drives, counts the score and the
// progress bar, steps the background colour, stores the next level and the
// carried score at the finish, and owns the level scene's buttons and exit dialog.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/level/level_progress.h"
#include "game/run/background_steps.h"
#include "game/run/score_clock.h"

namespace game {

class RoadJointHandler;

// Levels up to `upTo` (and above the band before) get `extraSegments` added to their number.
struct LevelLengthBand {
  int upTo;
  int extraSegments;
};

class LevelMnager : public eng::Component, public BackgroundSteps {
 public:
  static eng::Ref<LevelMnager> inst;

  // Widgets and templates, set by the level scene's layout (content/level_ui.cpp).
  eng::Ref<eng::ui::Slider> progressSlider;
  eng::Ref<eng::ui::Text> lScoreText;  // its first child shows once the best score is beaten
  eng::Ref<eng::ui::Text> lCoinText;
  eng::Ref<eng::ui::Text> lgoCoinText;
  eng::Ref<eng::ui::Text> lgoScoreText;
  eng::Ref<eng::ui::Text> lgoHighScoreText;
  eng::Ref<eng::ui::Text> lLevelCompleteCollectedCoinText;
  eng::Ref<eng::ui::Text> lThisLevelCompleteText;
  eng::Ref<eng::ui::Text> currentLevelText;
  eng::Ref<eng::ui::Text> nextLevelText;
  eng::Ref<eng::GameObject> lMainCanvas;  // the store screen opens under it
  eng::Ref<eng::GameObject> lMainGameScreen;
  eng::Ref<eng::GameObject> lExitScreen;
  eng::Ref<eng::GameObject> lPlayBtn;
  eng::Ref<eng::GameObject> lHomeBtn;
  eng::Ref<eng::GameObject> lGameOverAndLevelComplteScreen;
  eng::Ref<eng::GameObject> levelCompleteScreen;
  eng::Ref<eng::GameObject> lGameOverScreen;
  eng::Ref<eng::GameObject> levelCompleteCoinDouble;  // an image with at least one child
  eng::Ref<eng::GameObject> lgoMainObj;
  eng::Ref<eng::GameObject> lCompleteMain;
  eng::Template lHighScorePartical;
  eng::Template levelCompletePartical;
  eng::Ref<eng::GameObject> coinTarget;

  int score = 0;
  int currentLevel = 1;
  // A stored level outside 1 .. kHighestLevel (only damaged data holds one) plays as the
  // nearest of the two: a level plans about as many segments as its number, and no player
  // reaches this one.
  static constexpr int kHighestLevel = 9999;
  eng::Ref<eng::GameObject> currentRoad;           // the next segment attaches to its exit joint (child 1)
  std::vector<eng::Template> startPlatformPrefab;  // element 0 is the start platform
  int roadPrefabCount = 22;                        // segment templates are numbered below it
  std::vector<int> roadClerScore;                  // score ticks each template adds to the bar
  eng::Template levelCompletePrefab;
  eng::Template coinPrefab;
  std::vector<eng::Ref<eng::GameObject>> instiatedRoads;  // oldest first
  int myLength = 0;
  int sliderMaxValue = 0;
  int collectedCoin = 0;
  std::vector<int> randomBlockIndex;  // planned template numbers in road order
  bool isPause = false;
  int scoreForProgress = 0;
  int spawnCount = 0;
  bool levelCompleteDetact = false;
  eng::Ref<eng::GameObject> storeScreen;
  LevelProgress progress;  // the next level and the carried score in the store

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  // Bound to the level scene's buttons.
  void StartGame();
  void RestartLevelBtn();
  void NextLevelBtn();
  void DoubleRewardBtn();
  void Home();
  void ExitNO();
  void StoreActive();

  // Called by the car, the ad manager and the segments.
  void GenerateRoad();
  void LevelCompleted();
  void Restart();
  void NextLevel();
  void GetDoubleRewardToUser();

  // Set by the layout: the length bands, lowest first (a level past the last adds none),
  // and how many laid segments stay in the world behind the car.
  std::vector<LevelLengthBand> lengthBands;
  size_t roadsKept = 0;

  // Segments added to a level's number to give its length.
  int LevelLength(int levelNO) const;
  void GenerateStartPlatform();
  void GenerateCoin(RoadJointHandler& roadJoint);
  void UpdateLevelText();
  void ChangeBgColor();
  void UpdateScore();

  // The resource path of segment template t.
  static std::string roadPath(int t);

 private:
  eng::GameObject* layRoad(int t);
  void backKey();
  ScoreClock scoreClock_;
};

}  // namespace game
