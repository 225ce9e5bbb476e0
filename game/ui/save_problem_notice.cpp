/*
 * Polls the settings for a save problem every frame and shows the strip only when saving goes from
 * working to failing. A fault that persists neither restarts the timer nor changes the message.
 */
#include "game/ui/save_problem_notice.h"

#include "engine/platform/settings.h"

namespace game {

eng::Ref<SaveProblemNotice> SaveProblemNotice::inst;

void SaveProblemNotice::onCreate() {
  if (inst) {
    world().destroy(&object());  // scene 0 loaded again: the first notice goes on
    return;
  }
  inst = eng::Ref<SaveProblemNotice>(this);
  world().keepAcrossLoads(&object());
  if (auto* s = strip.get()) s->setActive(false);
}

void SaveProblemNotice::onUpdate() {
  const double now = world().clock.unscaledTime;
  // Hiding comes before the poll, so a new fault found in this same frame can show the strip
  // again.
  if (auto* s = strip.get(); s && s->activeSelf() && now >= hideAt_) s->setActive(false);
  const std::string problem = eng::Settings::get().saveProblem();
  const bool wasSaving = saving_;
  saving_ = problem.empty();
  if (saving_ || !wasSaving) return;
  hideAt_ = now + showFor;
  if (auto* t = message.get()) t->text = kPrefix + problem;
  if (auto* s = strip.get()) s->setActive(true);
}

void SaveProblemNotice::onDestroy() {
  if (inst.get() == this) inst.reset();
}

}  // namespace game
