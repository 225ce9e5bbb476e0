/*
 * Keeps one notice alive across scene loads and switches its strip and brand. tell sets a deadline
 * that onUpdate compares with unscaled time. pictureBegins and pictureEnds must be called as a
 * pair, since the strip's earlier state is remembered between them.
 */
#include "game/share/share_notice.h"

namespace game {

eng::Ref<ShareNotice> ShareNotice::inst;

void ShareNotice::onCreate() {
  if (inst) {
    world().destroy(&object());  // scene 0 loaded again: the first notice goes on
    return;
  }
  inst = eng::Ref<ShareNotice>(this);
  world().keepAcrossLoads(&object());
  if (auto* s = strip.get()) s->setActive(false);
  if (auto* b = brand.get()) b->setActive(false);
}

void ShareNotice::tell(const std::string& text) {
  if (auto* t = message.get()) t->text = text;
  if (auto* s = strip.get()) s->setActive(true);
  // A new text restarts the time: with showFor 2, tells at 10.0 and 11.0 hide the strip at 13.0.
  hideAt_ = world().clock.unscaledTime + showFor;
}

bool ShareNotice::showing() const {
  auto* s = strip.get();
  return s && s->activeSelf();
}

void ShareNotice::pictureBegins() {
  stripWasUp_ = showing();
  if (auto* s = strip.get()) s->setActive(false);
  if (auto* b = brand.get()) b->setActive(true);
}

void ShareNotice::pictureEnds() {
  if (auto* b = brand.get()) b->setActive(false);
  if (auto* s = strip.get()) s->setActive(stripWasUp_);
}

void ShareNotice::onUpdate() {
  if (showing() && world().clock.unscaledTime >= hideAt_ - eng::Clock::kDueTolerance) strip.get()->setActive(false);
}

void ShareNotice::onDestroy() {
  // The duplicate destroyed in onCreate must not clear the first notice's reference.
  if (inst.get() == this) inst.reset();
}

}  // namespace game
