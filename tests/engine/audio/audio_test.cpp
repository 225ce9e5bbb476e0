// Audio sources, the listener volume and the silent back end's bookkeeping.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/clip_length.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioSource;
using eng::ClipRef;
using test::TempDir;

// Writes a PCM WAV of the given length; extra chunks before the sound data as some tools write them.
void writeWav(const fs::path& file, double seconds, bool withListChunk = false, int rate = 8000, int channels = 1) {
  // With the defaults this is 8000 * 1 * 2 = 16000 bytes a second, so a clip of 0.25 s holds 4000
  // bytes of sound.
  const uint32_t bytesPerSample = 2, byteRate = static_cast<uint32_t>(rate * channels) * bytesPerSample;
  const auto dataSize = static_cast<uint32_t>(seconds * byteRate);
  std::ofstream out(file, std::ios::binary);
  // RIFF stores numbers low byte first, as a little-endian host holds them in memory, so the bytes
  // can go out as they are.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t listSize = withListChunk ? 5 : 0;  // odd: padded to a word
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: the WAVE tag, the format chunk with its 8-byte
  // header, the optional list chunk with its pad byte, and the data chunk. For 0.25 s at the
  // defaults that is 4 + 24 + 8 + 4000 = 4036; a list chunk adds 14.
  u32(4 + 8 + 16 + (withListChunk ? 8 + listSize + 1 : 0) + 8 + dataSize);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(byteRate);
  u16(static_cast<uint16_t>(channels * bytesPerSample));
  u16(16);
  if (withListChunk) {
    out.write("LIST", 4);
    u32(listSize);
    // Six bytes go out for a declared size of five. The last is the pad, which a chunk's size
    // leaves out; a reader that skips only five lands one byte short of the data chunk and misses
    // it.
    out.write("INFO\0\0", 6);
  }
  out.write("data", 4);
  u32(dataSize);
  std::string silence(dataSize, '\0');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

TEST(WavLength, ReadFromTheHeader) {
  TempDir dir;
  writeWav(dir.path() / "plain.wav", 0.25);
  // Here the byte rate is 22050 * 2 * 2 = 88200 and the data 132300 bytes. A reader that took the
  // file for mono would answer 3 s.
  writeWav(dir.path() / "stereo.wav", 1.5, false, 22050, 2);
  writeWav(dir.path() / "tagged.wav", 0.5, true);
  EXPECT_NEAR(*eng::wavSeconds((dir.path() / "plain.wav").string()), 0.25, 1e-6);
  EXPECT_NEAR(*eng::wavSeconds((dir.path() / "stereo.wav").string()), 1.5, 1e-4);
  EXPECT_NEAR(*eng::wavSeconds((dir.path() / "tagged.wav").string()), 0.5, 1e-6);
}

TEST(WavLength, AnythingElseIsUnknown) {
  TempDir dir;
  std::ofstream(dir.path() / "text.wav") << "not a sound at all";
  writeWav(dir.path() / "cut.wav", 0.25);
  // The RIFF header takes 12 bytes and the chunk header 8, which leaves 10 of the 16 format bytes.
  fs::resize_file(dir.path() / "cut.wav", 30);  // the header stops inside the format chunk
  EXPECT_FALSE(eng::wavSeconds((dir.path() / "text.wav").string()));
  EXPECT_FALSE(eng::wavSeconds((dir.path() / "cut.wav").string()));
  EXPECT_FALSE(eng::wavSeconds((dir.path() / "missing.wav").string()));
  EXPECT_FALSE(eng::wavSeconds(""));
}

// A world whose sound goes to a silent back end: tests act on the source and read the outcome from
// `sound`. The fixture keeps its own share of that back end, so it can still be read after another
// has replaced it. The holder and the source belong to the world; the pointers only borrow them.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    sound = std::make_shared<eng::NullAudioBackend>();
    audio().setBackend(sound);
    holder = &world.create("AudioManager");
    source = &holder->add<AudioSource>();
  }
  eng::AudioSystem& audio() { return world.system<eng::AudioSystem>(); }
  // The path is the name the back end reports for a voice; the file, where given, is the sound on
  // disk that a clip's length is read from.
  static ClipRef clip(const std::string& path, const std::string& file = "") {
    return std::make_shared<eng::AudioClip>(eng::AudioClip{path, file});
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(eng::World::kHeadlessStep);
  }

  eng::World world;
  std::shared_ptr<eng::NullAudioBackend> sound;
  eng::GameObject* holder;
  AudioSource* source;
};

TEST_F(AudioTest, PlayStartsTheClipAndCutsOffTheLastOne) {
  source->clip = clip("Audio/Coin");
  source->volume = 0.7f;
  source->play();
  EXPECT_TRUE(source->isPlaying());
  ASSERT_EQ(sound->playingCount(), 1u);
  EXPECT_EQ(sound->voices()[0].clip, "Audio/Coin");
  EXPECT_FLOAT_EQ(sound->voices()[0].volume, 0.7f);
  EXPECT_FALSE(sound->voices()[0].loop);

  // The crash shares the channel: it replaces the coin.
  source->clip = clip("Audio/CarExplosion");
  source->play();
  // One voice after two starts: the second play() stopped the first. `plays` counts starts and
  // never goes down, hence 2 below.
  ASSERT_EQ(sound->playingCount(), 1u);
  EXPECT_EQ(sound->lastClip, "Audio/CarExplosion");
  EXPECT_EQ(sound->plays, 2);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, LoopingMusicPlaysUntilStopped) {
  source->clip = clip("Audio/BgDrive");
  source->loop = true;
  source->play();
  frame(600);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(sound->loopingCount(), 1u);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(sound->playingCount(), 0u);
}

TEST_F(AudioTest, ASingleClipEndsAfterItsLength) {
  TempDir dir;
  writeWav(dir.path() / "Coin.wav", 0.25);
  source->clip = clip("Audio/Coin", (dir.path() / "Coin.wav").string());
  source->play();
  // 14 frames are 0.233 s and 16 are 0.267 s, either side of the 0.25 s clip. Frame 15 itself is
  // not checked, so rounding in the summed steps cannot tip the result.
  frame(14);
  EXPECT_TRUE(source->isPlaying());
  frame(2);
  EXPECT_FALSE(source->isPlaying()) << "a quarter second is 15 frames";
  EXPECT_EQ(sound->playingCount(), 0u);
}

TEST_F(AudioTest, OneShotsLayerAndStopWithTheSource) {
  source->clip = clip("Audio/BgDrive");
  source->loop = true;
  source->play();
  source->playOneShot(clip("Audio/Click"), 0.5f);
  source->playOneShot(clip("Audio/Click"));
  source->playOneShot(nullptr);
  // The music and two clicks; the null clip adds no voice. Voices are listed in the order they
  // started, so index 1 is the click at half volume.
  EXPECT_EQ(sound->playingCount(), 3u);
  EXPECT_FLOAT_EQ(sound->voices()[1].volume, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_EQ(sound->playingCount(), 0u);
}

// One way to silence a source, with the name that labels its test case.
struct Silencer {
  const char* name;
  std::function<void(AudioSource&)> act;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Silencer; it then prints the name in place of the object's raw bytes.
void PrintTo(const Silencer& c, std::ostream* os) { *os << c.name; }

class SilencedSource : public AudioTest, public ::testing::WithParamInterface<Silencer> {};

TEST_P(SilencedSource, StopsAndStaysSilent) {
  source->clip = clip("Audio/BgSunset");
  source->loop = true;
  source->play();
  source->playOneShot(clip("Audio/Coin"));
  // One of the ways destroys the source, after which the raw pointer dangles. The handle reads
  // null then, and the second half of the test is skipped.
  eng::Ref<AudioSource> handle(source);
  GetParam().act(*source);
  frame();  // a destroyed source goes at the end of the frame
  EXPECT_EQ(sound->playingCount(), 0u);
  if (AudioSource* still = handle.get()) {
    EXPECT_FALSE(still->isPlaying());
    const int plays = sound->plays;
    still->play();
    EXPECT_EQ(sound->plays, plays) << "a hidden or disabled source cannot start";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilencedSource,
    ::testing::Values(Silencer{"componentDisabled", [](AudioSource& s) { s.setEnabled(false); }},
                      Silencer{"objectHidden", [](AudioSource& s) { s.object().setActive(false); }},
                      Silencer{"parentHidden",
                               [](AudioSource& s) {
                                 // The source's own object stays switched on here; it falls silent
                                 // only because an object above it is hidden.
                                 auto& p = s.world().create("Parent");
                                 s.object().setParent(&p);
                                 p.setActive(false);
                               }},
                      Silencer{"objectDestroyed", [](AudioSource& s) { s.world().destroy(&s.object()); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AudioTest, EnabledAgainItPlaysWhenAsked) {
  // The music source is switched off on pause and on again on resume.
  source->clip = clip("Audio/BgDrive");
  source->loop = true;
  source->setEnabled(false);
  source->setEnabled(true);
  EXPECT_EQ(sound->playingCount(), 0u) << "not playing on awake unless set to";
  source->play();
  EXPECT_TRUE(source->isPlaying());

  auto& other = world.create("Jingle").add<AudioSource>();
  other.clip = clip("Audio/HighScore");
  // No play() is called on this source: being enabled again is what starts it.
  other.playOnAwake = true;
  other.setEnabled(false);
  other.setEnabled(true);
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(AudioTest, VolumeChangesAreHeardNextFrame) {
  source->clip = clip("Audio/BgDrive");
  source->loop = true;
  source->play();
  source->playOneShot(clip("Audio/Coin"), 0.5f);
  source->volume = 0.4f;
  frame();
  EXPECT_FLOAT_EQ(sound->voices()[0].volume, 0.4f);
  // A one-shot's volume is a factor on the source's, and follows it while sounding: 0.4 * 0.5 =
  // 0.2.
  EXPECT_FLOAT_EQ(sound->voices()[1].volume, 0.2f);
  source->volume = 3;  // clamped
  frame();
  EXPECT_FLOAT_EQ(sound->voices()[0].volume, 1);
}

TEST_F(AudioTest, ListenerVolumeIsTheMasterVolume) {
  EXPECT_FLOAT_EQ(audio().listenerVolume(), 1);
  audio().setListenerVolume(0);
  EXPECT_FLOAT_EQ(sound->masterVolume(), 0);
  // Muting leaves what plays alone; only the volume says it is silent.
  source->clip = clip("Audio/BgDrive");
  source->play();
  EXPECT_TRUE(source->isPlaying());
  // Values outside 0 to 1 are pulled to the nearer end: 1.5 reads back as 1, and -1 reaches the
  // back end as 0.
  audio().setListenerVolume(1.5f);
  EXPECT_FLOAT_EQ(audio().listenerVolume(), 1);
  audio().setListenerVolume(-1);
  EXPECT_FLOAT_EQ(sound->masterVolume(), 0);
}

TEST_F(AudioTest, ANewBackendKeepsTheMusicAndTheVolume) {
  audio().setListenerVolume(0.3f);
  source->clip = clip("Audio/BgNeon");
  source->loop = true;
  source->play();
  auto& fx = world.create("Fx").add<AudioSource>();
  fx.clip = clip("Audio/Coin");
  fx.play();

  auto next = std::make_shared<eng::NullAudioBackend>();
  audio().setBackend(next);
  EXPECT_EQ(sound->playingCount(), 0u) << "nothing left on the old one";
  EXPECT_FLOAT_EQ(next->masterVolume(), 0.3f);
  // Only the looping music is started again on the new back end. The coin, a single clip, is
  // dropped in the move, so its source reads as stopped.
  ASSERT_EQ(next->playingCount(), 1u);
  EXPECT_EQ(next->voices()[0].clip, "Audio/BgNeon");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(AudioTest, MissingClipsPlayNothing) {
  source->clip = nullptr;
  source->play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(sound->plays, 0);
}

TEST(NullAudio, KeepsTheRecentClipsBounded) {
  eng::NullAudioBackend b;
  auto c = std::make_shared<eng::AudioClip>(eng::AudioClip{"Audio/Coin", ""});
  // Ten more starts than the list holds. Each voice is stopped at once, so the list alone could
  // grow, and it must shed entries to stay at its limit.
  for (size_t i = 0; i < eng::NullAudioBackend::kRecent + 10; ++i) b.stop(b.play(c, false, 1));
  EXPECT_EQ(b.recent.size(), eng::NullAudioBackend::kRecent);
  EXPECT_EQ(b.playingCount(), 0u);
  EXPECT_FALSE(b.playing(0));
}

}  // namespace
