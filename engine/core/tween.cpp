/*
 * Eases objects from where they stand to a requested position, scale or rotation. A request goes
 * through start, which captures the from and to values; each advance then writes the eased value
 * into the object and drops tweens that are done or whose object is gone.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng {

bool Tweens::isRunning(const GameObject& o, Kind kind) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](auto& t) { return t.key == &o && t.kind == kind; });
}

void Tweens::start(GameObject& o, Kind kind, Vec3 requested, double duration) {
  for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
    // The address alone could belong to a new object that reuses a dead one's memory, so an entry
    // counts only while its reference still resolves.
    if (it->key != &o || it->kind != kind || !it->target) continue;
    if (it->requested == requested && it->duration == duration) return;  // identical request: keep the running one
    tweens_.erase(it);
    break;
  }
  Tween t{Ref<GameObject>(&o), &o, kind, {}, {}, {}, {}, requested, duration};
  switch (kind) {
    case Kind::Move:
      t.fromV = o.position();
      t.toV = requested;
      break;
    case Kind::Scale:
      t.fromV = o.localScale();
      t.toV = requested;
      break;
    case Kind::Rotate:
      t.fromQ = o.rotation();
      t.toQ = Quat::euler(requested);
      break;
  }
  tweens_.push_back(t);
  // Puts the object on its target before start returns; the zero step leaves the elapsed time of
  // other tweens as it was.
  if (duration <= 0) advance(0);
}

void Tweens::move(GameObject& o, Vec3 target, double duration) { start(o, Kind::Move, target, duration); }
void Tweens::rotate(GameObject& o, Vec3 euler, double duration) { start(o, Kind::Rotate, euler, duration); }
void Tweens::scale(GameObject& o, Vec3 target, double duration) { start(o, Kind::Scale, target, duration); }

void Tweens::advance(double dt) {
  for (size_t i = 0; i < tweens_.size();) {
    Tween& t = tweens_[i];
    GameObject* o = t.target.get();
    if (!o) {
      // No increment here: the next tween has moved into slot i.
      tweens_.erase(tweens_.begin() + static_cast<long>(i));
      continue;
    }
    t.elapsed += dt;
    // After 0.5 s of a 2 s tween p is 0.25 and the eased e is 1 - 2^-2.5, about 0.82.
    float p = t.duration > 0 ? static_cast<float>(std::min(1.0, t.elapsed / t.duration)) : 1.0f;
    float e = easeOutExpo(p);
    switch (t.kind) {
      case Kind::Move:
        o->setPosition(t.fromV + (t.toV - t.fromV) * e);
        break;
      case Kind::Scale:
        o->setLocalScale(t.fromV + (t.toV - t.fromV) * e);
        break;
      case Kind::Rotate:
        o->setRotation(e >= 1 ? t.toQ : slerp(t.fromQ, t.toQ, e));
        break;
    }
    if (p >= 1)
      tweens_.erase(tweens_.begin() + static_cast<long>(i));
    else
      ++i;
  }
}

}  // namespace eng
