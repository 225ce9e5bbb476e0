/*
 * Passes the master volume and each frame's elapsed time to one back end, then lets the registered
 * sources follow. A silent back end stands in whenever none is given, so backend_ is never null
 * and needs no checks.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_backend.h"

namespace eng {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_shared<NullAudioBackend>()) {
  backend_->setMasterVolume(listenerVolume_);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_shared<NullAudioBackend>();
  if (backend == backend_) return;
  // The new back end gets its volume before any voice moves to it, so a carried-over loop does not
  // start at the wrong loudness.
  backend->setMasterVolume(quiet_ ? 0 : listenerVolume_);
  for (auto* s : sources_) s->moveTo(*backend_, *backend);
  backend_ = std::move(backend);
}

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = volume >= 0 ? clamp01(volume) : 0;  // NaN reads as silence
  backend_->setMasterVolume(quiet_ ? 0 : listenerVolume_);
}

void AudioSystem::render() {
  if (world_.input.windowMinimised != quiet_) {
    quiet_ = world_.input.windowMinimised;
    backend_->setMasterVolume(quiet_ ? 0 : listenerVolume_);
  }
  // Time advances first, so sources refresh against voices that have already run out.
  backend_->update(world_.clock.unscaledDeltaTime);
  for (auto* s : sources_) s->refresh(*backend_);
}

void AudioSystem::addSource(AudioSource* s) {
  if (s && std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::removeSource(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

}  // namespace eng
