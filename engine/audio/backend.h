#pragma once
// The seam between audio sources and a sound back end (SDL_mixer, or silence).
#include <string>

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
};

// Silence that keeps track of what would be heard, for tests and headless runs.
class NullAudioBackend : public AudioBackend {
 public:
  VoiceId play(const ClipRef& clip, bool loop, float) override {
    if (!clip) return 0;
    lastClip = clip->path;
    ++plays;
    looping_ = loop ? next_ : looping_;
    return next_++;
  }
  void stop(VoiceId v) override {
    if (v == looping_) looping_ = 0;
  }
  void setVolume(VoiceId, float) override {}
  bool playing(VoiceId v) const override { return v != 0 && v == looping_; }
  void setMasterVolume(float v) override { master_ = v; }
  float masterVolume() const override { return master_; }

  std::string lastClip;
  int plays = 0;

 private:
  VoiceId next_ = 1, looping_ = 0;
  float master_ = 1;
};

}  // namespace eng
