#include "engine/sdl/audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng::sdl {
namespace {
int mixVolume(float v) {
  if (!(v > 0)) return 0;
  return std::min(MIX_MAX_VOLUME, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}
}  // namespace

SdlAudioBackend::SdlAudioBackend(const AudioOptions& options) {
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
  voices_.assign(static_cast<size_t>(channels), Voice{});
  Mix_MasterVolume(MIX_MAX_VOLUME);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();  // decoders from Mix_Init stay loaded: they are shared by the process
}

Mix_Chunk* SdlAudioBackend::chunk(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.file); it != chunks_.end()) return it->second.get();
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
  for (size_t ch = 0; ch < voices_.size(); ++ch)
    if (voices_[ch].id == voice) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  return -1;
}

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

VoiceId SdlAudioBackend::play(const ClipRef& clip, bool loop, float volume) {
  if (!open_ || !clip) return 0;
  Mix_Chunk* c = chunk(*clip);
  if (!c) return 0;
  int ch = freeChannel();
  if (ch < 0) return 0;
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
  int ch = channelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  voices_[static_cast<size_t>(ch)] = Voice{};
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
  int ch = channelOf(voice);
  if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool SdlAudioBackend::playing(VoiceId voice) const { return channelOf(voice) >= 0; }

void SdlAudioBackend::setMasterVolume(float volume) {
  master_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (open_) Mix_MasterVolume(mixVolume(master_));
}

}  // namespace eng::sdl
