/*
 * Runs one level from its random road to its completion screen. onStart reads the stored level and
 * carried score, then draws the whole list of road segments, because the progress bar's maximum is
 * the sum of their values. GenerateRoad lays one listed segment per call, dropping old ones, and
 * builds the finish once the list is used up. StartGame starts the score timer, whose ticks are
 * skipped while the level is halted. LevelCompleted records the result, and the next level begins
 * by loading the same scene again. Retry, next and double-reward buttons go through the ad
 * manager, which calls back into this object.
 */
#include "game/level/level_mnager.h"

#include <algorithm>

#include "engine/platform/settings.h"
#include "engine/render/animator.h"
#include "game/ads/ad_targets.h"
#include "game/ads/ads.h"
#include "game/core/coin_labels.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/core/purposes.h"
#include "game/core/scenes.h"
#include "game/core/shown.h"
#include "game/level/level_player_manager.h"
#include "game/level/level_result.h"
#include "game/level/road_joint_handler.h"
#include "game/run/coin_handler.h"
#include "game/ui/audio_and_vibrate_manager.h"

namespace game {

eng::Ref<LevelMnager> LevelMnager::inst;

namespace {
constexpr char kLevelScene[] = "Level";

void setText(const eng::Ref<eng::ui::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}
std::string collected(int coins) { return std::to_string(coins) + " COLLECTED"; }
}  // namespace

std::string LevelMnager::roadPath(int t) { return "Level/Prefab/NewRoad/Road" + std::to_string(t); }

void LevelMnager::onCreate() {
  inst = eng::Ref<LevelMnager>(this);
  EnableGameOver::setFill(scenes::kLevel, fillLevelResult);
  CoinLabels::add(scenes::kLevel, lCoinText);
  CoinLabels::add(scenes::kLevel, lgoCoinText);
  // The ad manager lives on from scene 0; its level purposes reach this scene here.
  auto& targets = AdTargets::get();
  eng::Ref<LevelMnager> self(this);
  // These callbacks hold a Ref and test it on each call, so one that finds no manager does
  // nothing.
  targets.levelRestart = [self] {
    if (auto* m = self.get()) m->Restart();
  };
  targets.levelNext = [self] {
    if (auto* m = self.get()) m->NextLevel();
  };
  targets.levelDoubleReward = [self] {
    if (auto* m = self.get()) m->GetDoubleRewardToUser();
  };
  targets.hideLevelDoubleRewardOffer = [self] {
    if (auto* m = self.get()) setShown(m->levelCompleteCoinDouble, false);
  };
  CoinHandler::counters()[scenes::kLevel] = [self]() -> eng::GameObject* {
    auto* m = self.get();
    return m ? m->coinTarget.get() : nullptr;
  };
}

void LevelMnager::onDestroy() {
  progress.settle();
  // When the new scene's onCreate has run before this, inst and the callbacks already belong to
  // the new manager, and clearing them would cut its buttons off from the ads.
  if (inst && inst.get() != this) return;  // a newer level scene's manager serves the ads now
  inst.reset();
  auto& targets = AdTargets::get();
  targets.levelRestart = targets.levelNext = targets.levelDoubleReward = targets.hideLevelDoubleRewardOffer = nullptr;
  CoinHandler::counters().erase(scenes::kLevel);
}

void LevelMnager::onEnable() {
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->CheckAudioAndVibrateStatus();
}

void LevelMnager::onStart() {
  auto& store = eng::Settings::get();
  // A stored 0 becomes 1, and a value above kHighestLevel becomes kHighestLevel. This comes before
  // GenerateStartPlatform, which works out the road's length from it.
  currentLevel = std::clamp(store.getInt(keys::CurrentLevel, defaults::CurrentLevel), 1, kHighestLevel);
  setText(lgoCoinText, std::to_string(Global::coin()));
  setText(lCoinText, std::to_string(Global::coin()));
  GenerateStartPlatform();
  UpdateLevelText();
  // The score carries on from earlier levels instead of starting at zero; the bar has its own
  // count, scoreForProgress.
  score = store.getInt(keys::PreviousScore, defaults::PreviousScore);
  if (auto* t = lScoreText.get()) {
    t->text = std::to_string(score);
    t->object().setActive(false);
  }
  world().clock.timeScale = 1;
}

// The first band that fits wins, so lengthBands has to be in rising order of upTo. With bands up
// to 5 giving 2 and up to 10 giving 4, level 7 gets 4 and level 11, past the last band, gets 0.
int LevelMnager::LevelLength(int levelNO) const {
  for (const auto& band : lengthBands)
    if (levelNO <= band.upTo) return band.extraSegments;
  return 0;
}

void LevelMnager::GenerateStartPlatform() {
  // Level 7 with 4 extra segments has 11 in its list.
  myLength = currentLevel + LevelLength(currentLevel);
  auto& rng = eng::Random::engine();
  for (int i = 0; i < myLength; ++i) {
    // The upper bound is the smaller of the level's length and the prefab count, so short levels
    // draw from the low-numbered roads only.
    int t = rng.range(1, std::min(myLength, roadPrefabCount));
    randomBlockIndex.push_back(t);
    // With values 30 for road 1 and 40 for road 2, the draws 1, 2, 1 give a maximum of 100. A road
    // without an entry adds nothing.
    if (t >= 0 && static_cast<size_t>(t) < roadClerScore.size())
      sliderMaxValue += roadClerScore[static_cast<size_t>(t)];
  }
  if (auto* bar = progressSlider.get()) bar->setRange(0, static_cast<float>(sliderMaxValue));
  if (!startPlatformPrefab.empty()) {
    auto* platform = world().instantiate(startPlatformPrefab[0]);
    currentRoad = eng::Ref<eng::GameObject>(platform);
    instiatedRoads.push_back(currentRoad);
  }
  GenerateRoad();
}

eng::GameObject* LevelMnager::layRoad(int t) {
  auto templ = eng::Resources::get().templ(roadPath(t));
  return templ ? world().instantiate(templ) : nullptr;
}

void LevelMnager::GenerateRoad() {
  // spawnCount is the index of the next entry in randomBlockIndex, which holds myLength entries,
  // so this test also keeps the index in range.
  if (spawnCount < myLength) {
    int t = randomBlockIndex[static_cast<size_t>(spawnCount)];
    auto* road = layRoad(t);
    if (road)
      if (auto* joint = road->get<RoadJointHandler>()) GenerateCoin(*joint);
    // Stored even when the template was missing and road is null, so the list still counts one
    // entry per step; the null test below covers such an entry.
    instiatedRoads.push_back(eng::Ref<eng::GameObject>(road));
    // The new segment is counted first: with roadsKept at 4, the fourth entry drops the oldest and
    // three stay.
    if (instiatedRoads.size() >= roadsKept) {
      if (auto* oldest = instiatedRoads.front().get()) world().destroy(oldest);
      instiatedRoads.erase(instiatedRoads.begin());
    }
    spawnCount += 1;
  } else if (!levelCompleteDetact) {
    // The finish is one plain road, the completion prefab and three more roads. None of them
    // enters instiatedRoads, so the trimming above never removes them. The flag makes this happen
    // once; later calls do nothing.
    layRoad(1);
    if (levelCompletePrefab) world().instantiate(levelCompletePrefab);
    levelCompleteDetact = true;
    for (int i = 0; i < 3; ++i) layRoad(1);
  }
}

// Puts coins on points 1 to half of the segment, at most one each, with one of those points left
// empty. For 10 points, half is 5 and 51 draws are made for at most 4 coins. Repeats are skipped,
// and the fixed number of draws ends the loop even if a point was never drawn. Point 0 gets no
// coin.
void LevelMnager::GenerateCoin(RoadJointHandler& roadJoint) {
  const int n = static_cast<int>(roadJoint.points.size());
  const int half = n / 2;
  eng::Random rng = eng::Random::fromClock();
  // Marks both the point kept empty and those already given a coin.
  std::vector<bool> used(static_cast<size_t>(n), false);
  // One drawn point stays empty. With fewer than 2 points the draw (1) names no point.
  if (int empty = rng.range(1, half + 1); empty < n) used[static_cast<size_t>(empty)] = true;
  for (int i = 0; i < 10 * half + 1; ++i) {
    int index = rng.range(1, half + 1);
    if (index >= n || used[static_cast<size_t>(index)]) continue;
    used[static_cast<size_t>(index)] = true;
    eng::log::error(index);
    if (auto* point = roadJoint.points[static_cast<size_t>(index)].get()) world().instantiate(coinPrefab, point);
  }
}

void LevelMnager::UpdateLevelText() {
  setText(currentLevelText, std::to_string(currentLevel));
  setText(nextLevelText, std::to_string(currentLevel + 1));
}

void LevelMnager::StartGame() {
  world().clock.timeScale = 1;
  auto* car = LevelPlayerManager::inst.get();
  if (car) car->setVibration(true);
  if (auto* t = lScoreText.get()) t->object().setActive(true);
  setShown(lPlayBtn, false);
  setShown(lHomeBtn, false);
  if (auto* bar = progressSlider.get()) bar->object().setActive(true);
  if (car) car->isGameOver = false;
  isPause = false;
  scoreClock_.start();
  // The timer runs on through a pause or crash; UpdateScore returns early while the level is
  // halted.
  invokeRepeating("UpdateScore", 0.9, 0.1, [this] { UpdateScore(); });
  if (car) car->showTrails(true);
  playMusic(true);
}

void LevelMnager::UpdateScore() {
  if (levelHalted()) return;
  scoreClock_.tick(score, {lScoreText.get(), lgoScoreText.get(), lgoHighScoreText.get()});
  // One step per tick, ten ticks a second, so a maximum of 100 stands for about ten seconds of
  // driving.
  scoreForProgress += 1;
  if (auto* bar = progressSlider.get()) bar->setValue(static_cast<float>(scoreForProgress));
}

void LevelMnager::onUpdate() {
  // lCoinText shows the balance: set at scene start and by every change of it
  // (Global refreshes the scene's coin labels), so it is not read again here.
  progress.retry();
  ChangeBgColor();
  // A level has no pause button: in the background its run stops behind the
  // exit dialog, as the back key stops it, and "no" takes the player back.
  const auto& in = world().input;
  auto* car = LevelPlayerManager::inst.get();
  // Without the isPause test, backKey would run again on every frame spent in the background. A
  // crashed car or a completed level has no run left to stop.
  if ((!in.windowFocused || in.windowMinimised) && car && !car->isGameOver && !car->isLevelComplete && !isPause)
    backKey();
  if (world().input.pressed(eng::Key::Back)) backKey();
}

void LevelMnager::ChangeBgColor() {
  if (!levelHalted()) stepBackground(world(), score);
}

void LevelMnager::backKey() {
  // An open store takes the key press for itself: it closes and the level is not paused.
  if (auto* store = storeScreen.get(); store && store->activeInHierarchy()) {
    world().destroy(store);
    return;
  }
  setShown(lExitScreen, true);
  playMusic(false);
  // ExitNO undoes each of these steps, so a change to one needs its match in the other.
  isPause = true;
  world().clock.timeScale = 0;
}

void LevelMnager::ExitNO() {
  playMusic(true);
  setShown(lExitScreen, false);
  isPause = false;
  world().clock.timeScale = 1;
}

void LevelMnager::LevelCompleted() {
  // The carried score and the next level, together and only upward.
  progress.finished(currentLevel, score);
  setText(lLevelCompleteCollectedCoinText, collected(collectedCoin));
  // Shows the bar full whatever number of ticks the drive took.
  if (auto* bar = progressSlider.get()) bar->setValue(static_cast<float>(sliderMaxValue));
  setText(lThisLevelCompleteText, std::to_string(currentLevel));
}

// The reward comes later, when the ad manager calls levelDoubleReward, which leads to
// GetDoubleRewardToUser.
void LevelMnager::DoubleRewardBtn() { ads::showRewardVideo(purposes::GetDoubleReward); }

void LevelMnager::GetDoubleRewardToUser() {
  // The label shows the doubled total, while the balance gets collectedCoin: with 12 coins it
  // reads 24 COLLECTED and 12 are added.
  setText(lLevelCompleteCollectedCoinText, collected(2 * collectedCoin));
  Global::addCoins(collectedCoin);
  if (auto* button = levelCompleteCoinDouble.get()) {
    // Only the button's picture and its first child are turned off; the button object itself stays
    // active.
    if (auto* image = button->get<eng::ui::Image>()) image->setEnabled(false);
    if (auto* first = button->child(0)) first->setActive(false);
  }
}

void LevelMnager::RestartLevelBtn() { ads::ShowInterstitial(purposes::LevelRetry); }

void LevelMnager::Restart() {
  // Halts the level, so no further score tick counts before the scene is replaced.
  if (auto* car = LevelPlayerManager::inst.get()) car->isGameOver = true;
  isPause = false;
  world().loadScene(kLevelScene);
}

void LevelMnager::NextLevelBtn() { ads::ShowInterstitial(purposes::NextLevel); }

void LevelMnager::NextLevel() {
  // The same scene serves every level: its onStart reads the stored level number, so
  // LevelCompleted has to have recorded the next one before this.
  world().loadScene(kLevelScene);
  setShown(levelCompleteScreen, false);
}

void LevelMnager::Home() { world().loadScene(scenes::kEndless); }

void LevelMnager::StoreActive() {
  // A store not built yet opens nothing (and logs), as on the home screen.
  auto t = eng::Resources::get().templ("Prefab/Screen/StoreScreen");
  auto* screen = t ? world().instantiate(t, lMainCanvas.get()) : nullptr;
  if (screen) screen->name = "storeScreen";
  // backKey closes the store through this reference; it is left empty when nothing was opened.
  storeScreen = eng::Ref<eng::GameObject>(screen);
}

}  // namespace game
