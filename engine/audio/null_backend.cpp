/*
 * Plays nothing audible but keeps the books of a real back end: play() opens a voice, update()
 * counts down the timed ones and drops those that ran out, and stop() removes one early. Loops and
 * clips of unknown length carry no timer, so they last until stopped.
 */
#include "engine/audio/null_backend.h"

#include <algorithm>

#include "engine/audio/clip_length.h"

namespace eng {

// Each file is measured once; -1 marks an unknown length and is cached too, so a file that cannot
// be read is not opened again.
double NullAudioBackend::lengthOf(const AudioClip& clip) {
  auto it = lengths_.find(clip.file);
  if (it != lengths_.end()) return it->second;
  double len = -1;
  if (!clip.file.empty())
    if (auto s = wavSeconds(clip.file)) len = *s;
  lengths_[clip.file] = len;
  return len;
}

VoiceId NullAudioBackend::play(const ClipRef& clip, bool loop, float volume) {
  if (!clip) return 0;
  lastClip = clip->path;
  ++plays;
  recent.push_back(clip->path);
  if (recent.size() > kRecent) recent.pop_front();
  const double len = loop ? -1 : lengthOf(*clip);
  // The request is already counted in plays and recent by now, although no voice is made.
  if (!loop && len == 0) return 0;  // a clip without sound is over at once
  VoiceId id = next_++;
  voices_.push_back({id, clip->path, loop, volume, len >= 0, len});
  return id;
}

void NullAudioBackend::stop(VoiceId v) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& x) { return x.id == v; }),
                voices_.end());
}

void NullAudioBackend::setVolume(VoiceId v, float volume) {
  for (auto& x : voices_)
    if (x.id == v) x.volume = volume;
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId v) const {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}

// An id whose voice has ended is no longer in the list, so it simply reads as not playing.
bool NullAudioBackend::playing(VoiceId v) const { return v != 0 && voice(v) != nullptr; }

size_t NullAudioBackend::loopingCount() const {
  return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& x) { return x.loop; }));
}

bool NullAudioBackend::isPlayingClip(const std::string& path) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& x) { return x.clip == path; });
}

void NullAudioBackend::update(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  for (auto& x : voices_)
    if (x.timed) x.remaining -= seconds;
  // Within a microsecond counts as over, so that frame steps never leave a sliver.
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [](const Voice& x) { return x.timed && x.remaining <= 1e-6; }),
      voices_.end());
}

}  // namespace eng
