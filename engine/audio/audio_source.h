#pragma once
// A sound emitter on a scene object. play() starts its clip (cutting off the one
// it was playing), playOneShot() layers a clip over it; stop() silences both.
// Disabling the component or hiding its object stops it; a source plays only
// while it is active and enabled.
#include <vector>

#include "engine/audio/backend.h"
#include "engine/core/engine.h"

namespace eng {

class AudioSource : public Component {
 public:
  ClipRef clip;
  bool loop = false;
  float volume = 1;          // 0..1; changes are heard from the next frame on
  bool playOnAwake = false;  // play the clip whenever the source is enabled

  void play();
  void stop();
  void playOneShot(const ClipRef& oneShot, float volumeScale = 1);
  // Whether the clip started by play() is still sounding (one-shots do not count).
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  AudioBackend* backend() const;
  // Called by the AudioSystem once per frame: volume changes, finished one-shots.
  void refresh(AudioBackend& b);
  // Called when the back end is replaced: a looping clip carries on on the new one.
  void moveTo(AudioBackend& from, AudioBackend& to);
  float effectiveVolume() const { return clamp01(volume); }
  VoiceId voice_ = 0;
  float voiceVolume_ = 1;
  struct OneShot {
    VoiceId id;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
