/*
 * Runs clips while their named flag is true and the component is active. setBool, addClip and
 * onEnable start a binding through begin, which stores the target's pose; setBool and onDisable
 * stop it through end, which puts that pose back. In between, onUpdate advances the time of each
 * running binding and hands its clip the stored pose.
 */
#include "engine/render/animator.h"

namespace eng {

void Animator::setBool(const std::string& name, bool value) {
  bool& p = params_[name];
  // A name not seen before starts as false, so setting it to false ends here.
  if (p == value) return;
  p = value;
  for (auto& b : bindings_) {
    if (b.parameter != name) continue;
    if (value && isActiveAndEnabled())
      begin(b);
    else if (!value)
      end(b);
  }
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second;
}

void Animator::addClip(const std::string& parameter, Clip clip, GameObject* target) {
  Binding b;
  b.parameter = parameter;
  b.clip = std::move(clip);
  b.onSelf = target == nullptr;
  if (target) b.target = target->ref();
  bindings_.push_back(std::move(b));
  if (getBool(parameter) && isActiveAndEnabled()) begin(bindings_.back());
}

float Animator::clipTime(const std::string& parameter) const {
  for (auto& b : bindings_)
    if (b.parameter == parameter && b.running) return b.time;
  return 0;
}

GameObject* Animator::targetOf(Binding& b) { return b.onSelf ? &object() : b.target.get(); }

void Animator::begin(Binding& b) {
  // A second start would take the already animated pose as the rest pose.
  if (b.running) return;
  GameObject* t = targetOf(b);
  if (!t) return;
  b.rest = Pose::of(*t);
  b.time = 0;
  b.running = true;
}

void Animator::end(Binding& b) {
  if (!b.running) return;
  b.running = false;
  b.time = 0;
  if (GameObject* t = targetOf(b)) b.rest.applyTo(*t);
}

void Animator::onUpdate() {
  const float dt = static_cast<float>(world().clock.deltaTime);
  // Indexed, with the size read anew each pass, because a clip that calls addClip can reallocate
  // the vector.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    if (!b.running) continue;
    GameObject* t = targetOf(b);
    if (!t) {
      b.running = false;  // the target is gone
      continue;
    }
    b.time += dt;
    // Copied out: a clip may bind further clips, which can move the bindings.
    auto clip = b.clip;
    Pose rest = b.rest;
    float time = b.time;
    if (clip) clip(*t, rest, time);
  }
}

void Animator::onEnable() {
  for (auto& b : bindings_)
    if (getBool(b.parameter)) begin(b);
}

void Animator::onDisable() {
  for (auto& b : bindings_) end(b);
}

}  // namespace eng
