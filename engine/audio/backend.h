#pragma once
// The seam between audio sources and a sound back end (SDL_mixer, or silence).
// Volumes are 0..1; the voice volume is multiplied by the master volume.
#include "engine/core/resources.h"

namespace eng {

using VoiceId = int;  // 0 = no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip; returns a voice or 0 when it cannot play.
  virtual VoiceId play(const ClipRef& clip, bool loop, float volume) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual bool playing(VoiceId voice) const = 0;
  // The listener (master) volume, 0..1.
  virtual void setMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
  // Real time that passed since the last call (once per frame); a back end that
  // mixes on its own clock can ignore it.
  virtual void update(double /*seconds*/) {}
};

}  // namespace eng
