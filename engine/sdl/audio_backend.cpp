/*
 * Plays clips through SDL_mixer on two routes: long loops stream through the single music source,
 * everything else is decoded once into a cached chunk and played on a mixer channel. Both routes
 * draw voice ids from one counter, so stop, setVolume and playing first compare an id with the
 * music voice and then search the channel table. That table is indexed by channel number and is
 * sized when the device opens; without a device, play returns 0.
 */
#include "engine/sdl/audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_length.h"
#include "engine/core/log.h"
#include "engine/sdl/quiet_sound_driver.h"

namespace eng::sdl {
namespace {

// Maps a linear volume to the mixer's 0 to 128 scale: 0.5 gives 64, and 1.5 is capped at 128. The
// negated test also sends NaN to 0.
int mixVolume(float v) {
  if (!(v > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}
}  // namespace

SdlAudioBackend::SdlAudioBackend(const AudioOptions& options) {
  quietSoundDriver();
  audio_ = std::make_unique<Subsystem>(SDL_INIT_AUDIO);
  std::string why;
  if (!audio_->ok()) {
    why = audio_->error();
  } else if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.bufferFrames) != 0) {
    why = Mix_GetError();
  } else {
    open_ = true;
  }
  if (!open_) {
    audio_.reset();
    log::info("audio: no sound device (", why.empty() ? "unknown reason" : why, "); playing silence");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  int channels = Mix_AllocateChannels(std::max(1, options.channels));
  // Sized by what the mixer really allocated, so that an index into voices_ is a valid channel
  // number.
  voices_.assign(static_cast<size_t>(channels), Voice{});
  Mix_MasterVolume(MIX_MAX_VOLUME);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!open_) return;
  stopMusic();
  Mix_HaltChannel(-1);
  // Chunks go after the channels that read them have halted and before the mixer closes; left to
  // the member destructors, they would be freed too late.
  chunks_.clear();
  Mix_CloseAudio();  // decoders from Mix_Init stay loaded: they are shared by the process
}

Mix_Chunk* SdlAudioBackend::chunk(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.file); it != chunks_.end()) return it->second.get();
  // A file that failed once is not read or logged again.
  if (failed_.count(clip.file)) return nullptr;
  ChunkPtr c(Mix_LoadWAV(clip.file.c_str()));
  if (!c) {
    failed_.insert(clip.file);
    log::warn("audio: cannot load \"", clip.path, "\" from ", clip.file, ": ", Mix_GetError());
    return nullptr;
  }
  return chunks_.emplace(clip.file, std::move(c)).first->second.get();
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
  if (!open_ || voice <= 0) return -1;
  // An entry keeps its id after its sound ends, so a match counts only while the channel is still
  // playing.
  for (size_t ch = 0; ch < voices_.size(); ++ch)
    if (voices_[ch].id == voice) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  return -1;
}

// With all channels busy and starts 5, 3 (a loop) and 9, the one started at 5 is halted and
// reused. If all are loops, the result is -1 and play gives up.
int SdlAudioBackend::freeChannel() {
  int oldest = -1;
  for (size_t ch = 0; ch < voices_.size(); ++ch) {
    int c = static_cast<int>(ch);
    if (!Mix_Playing(c)) return c;
    // All busy: the effect that started longest ago gives way; loops (music, engine) keep playing.
    if (!voices_[ch].loop && (oldest < 0 || voices_[ch].started < voices_[static_cast<size_t>(oldest)].started))
      oldest = c;
  }
  if (oldest >= 0) Mix_HaltChannel(oldest);
  return oldest;
}

VoiceId SdlAudioBackend::playMusic(const AudioClip& clip, float volume) {
  if (failed_.count(clip.file)) return 0;
  std::unique_ptr<Mix_Music, MusicFree> m(Mix_LoadMUS(clip.file.c_str()));
  if (!m) return 0;  // not a format the music source reads: the chunk path decides
  stopMusic();
  musicVolume_ = volume;
  applyMusicVolume();
  if (Mix_PlayMusic(m.get(), -1) != 0) {
    log::warn("audio: cannot stream \"", clip.path, "\": ", Mix_GetError());
    return 0;
  }
  // Ownership passes on only once playback has started; on the failure above, m frees the track
  // and play falls back to a chunk.
  music_ = std::move(m);
  musicVoice_ = nextVoice_++;
  return musicVoice_;
}

void SdlAudioBackend::stopMusic() {
  if (!music_) return;
  Mix_HaltMusic();
  music_.reset();
  musicVoice_ = 0;
}

void SdlAudioBackend::applyMusicVolume() {
  // The master volume is the mixer's for channels only: the music source gets it here.
  Mix_VolumeMusic(mixVolume(musicVolume_ * master_));
}

VoiceId SdlAudioBackend::play(const ClipRef& clip, bool loop, float volume) {
  if (!open_ || !clip) return 0;
  if (loop && !(music_ && Mix_PlayingMusic())) {
    std::optional<double> seconds = wavSeconds(clip->file);
    if (!seconds || *seconds >= kMusicSeconds)
      if (VoiceId v = playMusic(*clip, volume)) return v;
  }
  Mix_Chunk* c = chunk(*clip);
  if (!c) return 0;
  int ch = freeChannel();
  if (ch < 0) return 0;
  // A channel keeps the volume of its previous sound, so it is set before each start.
  Mix_Volume(ch, mixVolume(volume));
  if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
    log::warn("audio: cannot play \"", clip->path, "\": ", Mix_GetError());
    return 0;
  }
  VoiceId id = nextVoice_++;
  voices_[static_cast<size_t>(ch)] = Voice{id, loop, ++starts_};
  return id;
}

void SdlAudioBackend::stop(VoiceId voice) {
  // musicVoice_ is 0 while no track is held, so voice 0 must not match it.
  if (voice != 0 && voice == musicVoice_) {
    stopMusic();
    return;
  }
  int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  voices_[static_cast<size_t>(ch)] = Voice{};
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
  if (voice != 0 && voice == musicVoice_) {
    musicVolume_ = volume;
    applyMusicVolume();
    return;
  }
  int ch = channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioBackend::playing(VoiceId voice) const { return streaming(voice) || channelOf(voice) >= 0; }

void SdlAudioBackend::setMasterVolume(float volume) {
  // NaN and infinities become 0, and 1.7 becomes 1. The value is kept even without a device, for
  // masterVolume().
  master_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (!open_) return;
  Mix_MasterVolume(mixVolume(master_));
  applyMusicVolume();
}

}  // namespace eng::sdl
