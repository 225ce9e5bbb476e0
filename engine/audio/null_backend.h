#pragma once
// The silent sound back end of headless runs and tests.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/backend.h"

namespace eng {

// Silence that keeps track of what would be heard, for tests and headless runs.
// A looping voice plays until stopped; a single one for the length of its clip
// (read from a WAV file's header), or until stopped when that is unknown.
class NullAudioBackend : public AudioBackend {
 public:
  VoiceId play(const ClipRef& clip, bool loop, float volume) override;
  void stop(VoiceId v) override;
  void setVolume(VoiceId v, float volume) override;
  bool playing(VoiceId v) const override;
  void setMasterVolume(float v) override { master_ = v; }
  float masterVolume() const override { return master_; }
  void update(double seconds) override;

  struct Voice {
    VoiceId id;
    std::string clip;  // resource path
    bool loop;
    float volume;
    bool timed;        // ends by itself (a single play of a clip of known length)
    double remaining;  // seconds left when timed
  };
  // The voices sounding now, oldest first.
  const std::vector<Voice>& voices() const { return voices_; }
  const Voice* voice(VoiceId v) const;
  size_t playingCount() const { return voices_.size(); }
  size_t loopingCount() const;
  bool isPlayingClip(const std::string& path) const;

  std::string lastClip;            // the last clip started
  int plays = 0;                   // clips started so far
  std::deque<std::string> recent;  // the last clips started, oldest first (at most kRecent)
  static constexpr size_t kRecent = 64;

 private:
  double lengthOf(const AudioClip& clip);
  std::vector<Voice> voices_;
  std::map<std::string, double> lengths_;  // by file; negative: unknown
  VoiceId next_ = 1;
  float master_ = 1;
};

}  // namespace eng
