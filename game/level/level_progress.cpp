#include "game/level/level_progress.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "game/core/saturating.h"

namespace game {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{250};

}  // namespace

void LevelProgress::finished(int level, int score) { store({level, score, true}); }

void LevelProgress::crashed(int level) { store({level, 0, false}); }

void LevelProgress::store(Step step) {
  waiting_.reset();
  if (tryStore(step) != eng::StepOutcome::NotDone) return;
  waiting_ = step;
  nextTry_ = std::chrono::steady_clock::now() + kRetryEvery;
}

eng::StepOutcome LevelProgress::tryStore(const Step& step) {
  return eng::Settings::get().transact([&](eng::SettingsTransaction& tx) {
    // Raised and guarded rather than set: should the store report the step
    // stored and then have to keep it for later (its commit failed), it is
    // saved by the same rules, whatever another copy has stored by then.
    const int stored = tx.getInt(keys::CurrentLevel, keys::defaults::CurrentLevel);
    if (step.finished) {
      const int next = saturatingAdd(step.level, 1);
      if (stored > next) return false;  // another copy has played further: its progress stands
      tx.raiseInt(keys::CurrentLevel, next);
      tx.setIntUnless(keys::PreviousScore, step.score, keys::CurrentLevel, next);
      return true;
    }
    if (stored > step.level) return false;  // the carried score is another copy's, of a later level
    tx.setIntUnless(keys::PreviousScore, 0, keys::CurrentLevel, step.level);
    return true;
  });
}

void LevelProgress::retry() {
  if (!waiting_ || std::chrono::steady_clock::now() < nextTry_) return;
  store(*waiting_);
}

void LevelProgress::settle() {
  if (!waiting_) return;
  const Step step = *std::exchange(waiting_, std::nullopt);
  if (tryStore(step) != eng::StepOutcome::NotDone) return;
  auto& s = eng::Settings::get();
  eng::log::warn("level: the settings store stayed busy; the level progress is kept to be saved later");
  // The same rules as tryStore's, decided on the file when the store writes
  // them: another copy may play on before it can.
  if (step.finished) {
    const int next = saturatingAdd(step.level, 1);
    s.together([&] {
      s.raiseInt(keys::CurrentLevel, next);
      s.setIntUnless(keys::PreviousScore, step.score, keys::CurrentLevel, next);
    });
  } else {
    s.setIntUnless(keys::PreviousScore, 0, keys::CurrentLevel, step.level);
  }
}

}  // namespace game
