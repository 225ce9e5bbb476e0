#pragma once
// The AudioBackend of the desktop: SDL_mixer with a chunk per sound file,
// mixer channels for the voices and Mix_MasterVolume as the listener volume.
// A music track (a looping clip of kMusicSeconds or more, or one whose length
// the WAV header does not tell, such as an Ogg file) streams from its file
// through SDL_mixer's music source instead of being decoded whole into memory;
// one track streams at a time, and a second one meanwhile plays as a chunk.
// Without an audio device (CI, a server) it stays silent: one log line, and
// then it behaves like the null back end.
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/sdl/sdl_context.h"

namespace eng::sdl {

struct AudioOptions {
  int frequency = 44100;
  int channels = 32;  // voices that can sound at once
  int bufferFrames = 1024;
};

class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr double kMusicSeconds = 8;

  explicit SdlAudioBackend(const AudioOptions& options = {});
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // False when there is no device and everything is silence.
  bool hasDevice() const { return open_; }

  VoiceId play(const ClipRef& clip, bool loop, float volume) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool playing(VoiceId voice) const override;
  void setMasterVolume(float volume) override;
  float masterVolume() const override { return master_; }

  // Sound files decoded so far (each file is decoded once).
  size_t loadedClips() const { return chunks_.size(); }
  // Whether a voice is the track streaming through the music source.
  bool streaming(VoiceId voice) const { return voice != 0 && voice == musicVoice_ && Mix_PlayingMusic(); }

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

  Mix_Chunk* chunk(const AudioClip& clip);
  // Starts clip on the music source; 0 when it cannot stream (it then plays as a chunk).
  VoiceId playMusic(const AudioClip& clip, float volume);
  void stopMusic();
  void applyMusicVolume();
  // The channel a voice plays on, or -1 when it has finished or was replaced.
  int channelOf(VoiceId voice) const;
  int freeChannel();

  std::unique_ptr<Subsystem> audio_;
  bool open_ = false;
  float master_ = 1;
  std::map<std::string, ChunkPtr> chunks_;
  std::set<std::string> failed_;
  struct Voice {
    VoiceId id = 0;
    bool loop = false;
    unsigned long long started = 0;
  };
  std::vector<Voice> voices_;  // by channel
  struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
  };
  std::unique_ptr<Mix_Music, MusicFree> music_;
  VoiceId musicVoice_ = 0;
  float musicVolume_ = 1;
  VoiceId nextVoice_ = 1;
  unsigned long long starts_ = 0;
};

}  // namespace eng::sdl
