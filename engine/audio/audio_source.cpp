/*
 * Plays one main voice and a list of overlapping one-shots through the world's audio backend,
 * holding them by voice id, where 0 means none. Enabling adds the source to the audio system;
 * disabling stops its voices and removes it. In between, refresh forgets finished voices and
 * passes on volume changes.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace eng {

AudioBackend* AudioSource::backend() const { return &world().system<AudioSystem>().backend(); }

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    log::debug("Audio source on \"", object().name, "\" is hidden or disabled: not played");
    return;
  }
  AudioBackend* b = backend();
  // voice_ holds a single id, so the old voice is stopped before its id is overwritten and can no
  // longer be reached.
  if (voice_) b->stop(voice_);
  voiceVolume_ = effectiveVolume();
  voice_ = b->play(clip, loop, voiceVolume_);
}

void AudioSource::stop() {
  AudioBackend* b = backend();
  if (voice_) b->stop(voice_);
  voice_ = 0;
  for (auto& s : oneShots_) b->stop(s.id);
  oneShots_.clear();
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  AudioBackend* b = backend();
  const float scale = std::max(0.0f, volumeScale);
  // The scale is kept with the voice so refresh can reapply it; a volume of 0.8 with scale 2 is
  // clamped to 1.
  if (VoiceId v = b->play(oneShot, false, clamp01(effectiveVolume() * scale))) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
  if (!voice_) return false;
  auto* sys = world().findSystem<AudioSystem>();
  return sys && sys->backend().playing(voice_);
}

void AudioSource::onEnable() {
  world().system<AudioSystem>().addSource(this);
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  if (auto* sys = world().findSystem<AudioSystem>()) {
    stop();
    sys->removeSource(this);
  }
}

void AudioSource::refresh(AudioBackend& b) {
  if (voice_ && !b.playing(voice_)) voice_ = 0;
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return !b.playing(s.id); }),
      oneShots_.end());
  const float v = effectiveVolume();
  if (v == voiceVolume_) return;
  voiceVolume_ = v;
  if (voice_) b.setVolume(voice_, v);
  for (auto& s : oneShots_) b.setVolume(s.id, clamp01(v * s.scale));
}

void AudioSource::moveTo(AudioBackend& from, AudioBackend& to) {
  // Asked before the stops below, which end the voice on the old backend. Only a playing loop
  // starts again on the new one; one-shots and non-looping clips end here.
  const bool carryOn = voice_ && loop && from.playing(voice_);
  if (voice_) from.stop(voice_);
  for (auto& s : oneShots_) from.stop(s.id);
  oneShots_.clear();
  voice_ = 0;
  if (carryOn) {
    voiceVolume_ = effectiveVolume();
    voice_ = to.play(clip, true, voiceVolume_);
  }
}

}  // namespace eng
