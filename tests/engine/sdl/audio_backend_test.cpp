// The SDL_mixer back end: voices, loops, volumes, and silence without a device.
#include "engine/sdl/audio_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "sdl_test_support.h"

namespace eng::sdl {
namespace {

using sdltest::LogCapture;
using sdltest::ScratchDir;

// A mono 16-bit WAV of a sine tone.
std::string writeWav(const ScratchDir& dir, const std::string& name, double seconds) {
  const int rate = 22050, n = static_cast<int>(rate * seconds);
  std::string data(size_t(n) * 2, '\0');
  for (int i = 0; i < n; ++i) {
    int16_t s = static_cast<int16_t>(8000 * std::sin(i * 0.05));
    std::memcpy(&data[size_t(i) * 2], &s, 2);
  }
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  std::string wav = "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                    u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
  return dir.write(name, wav);
}

ClipRef clipAt(const std::string& file, const std::string& path = "Audio/Test") {
  return std::make_shared<AudioClip>(AudioClip{path, file});
}

// Runs the body with SDL_AUDIODRIVER set to a value, restoring it afterwards.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (old_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

TEST(SdlAudio, WithoutADeviceItIsSilentWithOneLogLine) {
  AudioDriver none("no-such-driver");
  LogCapture log;
  SdlAudioBackend audio;
  EXPECT_FALSE(audio.hasDevice());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no sound device"), std::string::npos);
  // Everything still works, as silence, with no more log lines.
  ScratchDir dir;
  VoiceId v = audio.play(clipAt(writeWav(dir, "a.wav", 0.2)), true, 1);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(audio.playing(v));
  audio.stop(v);
  audio.setVolume(v, 0.5f);
  audio.setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f);
  EXPECT_EQ(audio.play(nullptr, false, 1), 0);
  EXPECT_EQ(log.lines.size(), 1u);
}

class SdlAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!audio.hasDevice()) GTEST_SKIP() << "the dummy audio driver is not available here";
  }
  AudioDriver driver{"dummy"};
  ScratchDir dir;
  SdlAudioBackend audio{AudioOptions{22050, 4, 512}};
};

TEST_F(SdlAudioDevice, PlaysStopsAndLoopsVoices) {
  ClipRef tone = clipAt(writeWav(dir, "tone.wav", 0.05));
  ClipRef music = clipAt(writeWav(dir, "music.wav", 0.05), "Audio/Music");
  VoiceId once = audio.play(tone, false, 1);
  VoiceId loop = audio.play(music, true, 0.5f);
  ASSERT_NE(once, 0);
  ASSERT_NE(loop, 0);
  EXPECT_NE(once, loop);
  EXPECT_TRUE(audio.playing(loop));
  EXPECT_EQ(audio.loadedClips(), 2u);
  // The 50 ms effect ends by itself; the loop goes on.
  for (int i = 0; i < 100 && audio.playing(once); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(audio.playing(once));
  EXPECT_TRUE(audio.playing(loop));
  audio.stop(loop);
  EXPECT_FALSE(audio.playing(loop));
  // The same file again comes from the chunk cache.
  audio.play(tone, false, 1);
  EXPECT_EQ(audio.loadedClips(), 2u);
}

TEST_F(SdlAudioDevice, WhenEveryChannelIsBusyTheOldestEffectGivesWay) {
  ClipRef tone = clipAt(writeWav(dir, "long.wav", 2.0));
  VoiceId music = audio.play(tone, true, 1);
  std::vector<VoiceId> effects;
  for (int i = 0; i < 3; ++i) effects.push_back(audio.play(tone, false, 1));  // fills the 4 channels
  VoiceId extra = audio.play(tone, false, 1);
  ASSERT_NE(extra, 0);
  EXPECT_TRUE(audio.playing(music));  // loops are kept
  EXPECT_FALSE(audio.playing(effects[0]));
  EXPECT_TRUE(audio.playing(effects[1]));
  EXPECT_TRUE(audio.playing(extra));
  // A stale voice id never stops the sound that took its channel.
  audio.stop(effects[0]);
  EXPECT_TRUE(audio.playing(extra));
}

TEST_F(SdlAudioDevice, MasterVolumeIsTheMixersAndVoiceVolumesAreKept) {
  audio.setMasterVolume(0.5f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  audio.setMasterVolume(7);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1);
  audio.setMasterVolume(NAN);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  VoiceId v = audio.play(clipAt(writeWav(dir, "v.wav", 1.0)), false, 0.25f);
  ASSERT_NE(v, 0);
  audio.setVolume(v, 0.75f);
  bool found = false;
  for (int ch = 0; ch < 4; ++ch)
    if (Mix_Playing(ch)) found = found || Mix_Volume(ch, -1) == 96;
  EXPECT_TRUE(found);
}

TEST_F(SdlAudioDevice, AMusicTrackStreamsAtTheListenerVolume) {
  ClipRef track = clipAt(writeWav(dir, "track.wav", 9.0), "Audio/Track");
  ClipRef other = clipAt(writeWav(dir, "other.wav", 9.0), "Audio/Other");
  VoiceId v = audio.play(track, true, 0.5f);
  ASSERT_NE(v, 0);
  EXPECT_TRUE(audio.streaming(v));
  EXPECT_TRUE(audio.playing(v));
  EXPECT_EQ(audio.loadedClips(), 0u);  // read from its file, not decoded into memory
  // The listener volume reaches the music source as well as the channels.
  audio.setMasterVolume(0.5f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  audio.setVolume(v, 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

  // A second track meanwhile plays from memory; the first keeps the stream.
  VoiceId w = audio.play(other, true, 1);
  ASSERT_NE(w, 0);
  EXPECT_FALSE(audio.streaming(w));
  EXPECT_TRUE(audio.playing(w));
  EXPECT_TRUE(audio.streaming(v));
  EXPECT_EQ(audio.loadedClips(), 1u);

  audio.stop(v);
  EXPECT_FALSE(audio.playing(v));
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_TRUE(audio.playing(w));
  // The stream is free for the next track; a long clip played once is an effect, not music.
  VoiceId again = audio.play(track, true, 1);
  EXPECT_TRUE(audio.streaming(again));
  VoiceId once = audio.play(track, false, 1);
  ASSERT_NE(once, 0);
  EXPECT_FALSE(audio.streaming(once));
}

TEST_F(SdlAudioDevice, MissingOrBrokenFilesPlayNothingAndLogOncePerFile) {
  LogCapture log;
  ClipRef missing = clipAt(dir.file("gone.wav"), "Audio/Gone");
  ClipRef broken = clipAt(dir.write("broken.wav", "RIFF nonsense"), "Audio/Broken");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio.play(missing, false, 1), 0);
    EXPECT_EQ(audio.play(broken, false, 1), 0);
  }
  EXPECT_EQ(log.count("Audio/Gone"), 1u);
  EXPECT_EQ(log.count("Audio/Broken"), 1u);
}

}  // namespace
}  // namespace eng::sdl
