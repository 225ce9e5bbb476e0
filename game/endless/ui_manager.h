#pragma once
// Runs the endless scene: the score clock, the speed-up, the pace of obstacle
// rows, pause and resume, the game-over buttons, and the home screen with the
// screens it opens. Its run half lives in ui_manager.cpp; its menu half (home
// screen, opened screens, back key, exit dialog, switches) in
// home_navigation.cpp.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/shown.h"
#include "game/run/score_clock.h"

namespace game {

class UIManager : public eng::Component {
 public:
  static eng::Ref<UIManager> inst;

  eng::Ref<eng::ui::Text> coinText;
  eng::Ref<eng::ui::Text> scoreText;  // its first child is the new-best marker
  eng::Ref<eng::ui::Text> homeCoinText;
  eng::Ref<eng::ui::Text> homeHighscoreText;
  eng::Ref<eng::ui::Text> goCoinText;
  eng::Ref<eng::ui::Text> goScoreText;
  eng::Ref<eng::ui::Text> goHighScoreText;
  eng::Ref<eng::GameObject> HomeScreen;
  eng::Ref<eng::GameObject> homeCoinObj;
  eng::Ref<eng::GameObject> endlessGamePanel;
  eng::Ref<eng::GameObject> gameOverPanel;
  eng::Ref<eng::GameObject> dailySpinBtn;
  eng::Ref<eng::GameObject> gameOverContinue;
  eng::Ref<eng::GameObject> exitScreen;
  eng::Ref<eng::GameObject> goMainObj;
  eng::Ref<eng::GameObject> playBtn;
  eng::Ref<eng::GameObject> homeBtn;
  eng::Ref<eng::GameObject> settingScreen;
  eng::Ref<eng::GameObject> dailySpinPanel;
  eng::Ref<eng::GameObject> moreGameScreen;
  eng::Ref<eng::GameObject> storeScreen;
  eng::Ref<eng::GameObject> coinTarget;
  eng::Template highScorePartical;
  int score = 0;
  bool isPause = false;
  eng::Ref<eng::GameObject> splashScreen;
  eng::Ref<eng::ui::Image> vibrateBtnImg;
  eng::Ref<eng::ui::Image> musicBtnImg;
  eng::Ref<eng::ui::Image> pauseBtnImg;
  eng::Ref<eng::ui::Image> homePlayerImage;
  eng::Template bgPartical;
  eng::Ref<eng::GameObject> noClickPanel;
  bool oneTimeContinue = false;
  bool isPlaying = false;
  eng::Ref<eng::GameObject> notEnoughCoinScreen;

  // The run's pace, set by content/endless_ui.cpp.
  int speedUpScore = 0;  // past this score the car drives at speedUpSpeed
  float speedUpSpeed = 0;
  std::vector<double> obstacleDelays;  // seconds to the next obstacle row, one drawn evenly
  double firstObstacleDelay = 0;       // seconds from the start of a run to the first row
  double obstacleDelayAfterPause = 0;  // seconds from the end of a resume countdown to the next row
  int continueMinScore = 0;            // a crash from this score on offers the continue
  std::string appId;                   // the game's own page in the store, for the rate button
  int carCount = 6;                    // cars on offer in the store; set by content/endless_ui.cpp
  // Over the road while the run is paused: dims it and says how to go on; set
  // by content/endless_ui.cpp.
  eng::Ref<eng::GameObject> pausedOverlay;

  // Hooks (menu half).
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  // Run half.
  void StartGame();
  void StartGamePlay();
  void RandomInvoke();
  void PauseGame();
  void BtnWithCallBack(const std::string& str);
  // The window lost the focus or was minimised during a run: the run pauses as
  // the pause button pauses it, and the player's own press resumes it with the
  // 3-2-1. A 3-2-1 under way stops where it is and the run stays paused, so it
  // never runs out behind another window. Checked every frame.
  void pauseInBackground();
  // P or the Pause key: what the pause button does, while it is there to press
  // (not during the 3-2-1, nor under the exit dialog).
  void pauseKey();
  // A 3-2-1 counter made from `counter` under this controller's object, drawn
  // beneath the exit dialog so that the question asked during the count stays
  // readable. Null when the template makes nothing.
  eng::GameObject* addCountdownCounter(const eng::Template& counter);

  // Menu half.
  void CheckDailySpin();
  void StoreActive();
  void DailySpinActive();
  void MoreGameScreenOn();
  void EarnEasyCoins();
  void ExitYes();
  void ExitNo();
  void RateUs();
  void VibrateHandle();
  void MusicHandle();
  void StartLevel();

 private:
  void UpdateScore();
  void SpeedIncrease();
  eng::Routine PlayGame();
  void backKey();
  eng::GameObject* openScreen(const std::string& path, const char* field);

  // The resume countdown while it runs: its routine and its counter.
  eng::RoutineId resumeCountdown_ = 0;
  eng::Ref<eng::GameObject> resumeCounter_;
  bool resuming_ = false;
  ScoreClock scoreClock_;
};

}  // namespace game
