// The sound component: the background tracks rotate from start to start across
// launches, the music switch silences everything through the listener volume,
// the switches' buttons show the stored state, and the one instance outlives
// scene loads while copies remove themselves.
#include <gtest/gtest.h>

#include <climits>

#include "engine/platform/settings.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

// Three names without their folder; track() adds the "Audio/" prefix, so its result can be
// compared with a clip's path.
const std::vector<std::string> kThree = {"BgDrive", "BgSunset", "BgNeon"};

// A key that was never stored reads as INT_MIN, which can't be mistaken for the index 0.
int lastMusic() { return eng::Settings::get().getInt(game::keys::LastMusic, INT_MIN); }
// With no clip assigned this gives an empty string, so a comparison fails with a readable message
// instead of dereferencing null.
std::string bgClip(UiScene& s) {
  auto& clip = s.audio().audioSourceBg.get()->clip;
  return clip ? clip->path : "";
}
std::string track(size_t i) { return "Audio/" + kThree[i]; }

// The stored number is the index the next start will try. After track 2 it is 3, one past the end;
// the fourth start then plays track 0 and stores 0, not 1, so the fifth plays track 0 again before
// the rotation moves on. That is why 0 appears twice in a row in the expected order.
TEST(BackgroundMusic, ThreeNamesPlayInTheOrder0120012) {
  UiScene s;
  auto& a = s.audio();
  a.bgACsName = kThree;
  const size_t expected[] = {0, 1, 2, 0, 0, 1, 2, 0, 0};
  const int storedAfter[] = {1, 2, 3, 0, 1, 2, 3, 0, 1};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(testing::Message() << "start " << i + 1);
    // Read afresh for each start, because a track repeated under the same clip path can only be
    // told from one still running by the play count.
    const int before = s.sound().plays;
    a.PlayBGSound(true);
    EXPECT_EQ(bgClip(s), track(expected[i]));
    EXPECT_EQ(s.sound().plays, before + 1) << "each start plays the track from its beginning";
    EXPECT_TRUE(a.audioSourceBg.get()->isPlaying());
    EXPECT_EQ(lastMusic(), storedAfter[i]);
  }
  a.PlayBGSound(false);
  EXPECT_FALSE(a.audioSourceBg.get()->enabled());
  EXPECT_FALSE(a.audioSourceBg.get()->isPlaying());
  EXPECT_EQ(lastMusic(), 1) << "stopping leaves the rotation where it was";
}

TEST(BackgroundMusic, TheRotationGoesOnAcrossLaunches) {
  // The index is written before the scene exists, so the launch finds it as if an earlier session
  // had left it.
  PreparedStore store([] { eng::Settings::get().setInt(game::keys::LastMusic, 2); });
  UiScene s(store.config());
  // The names must be in place before startRun, since starting the run is what picks the track:
  // stored 2 plays the third name and leaves 3.
  s.audio().bgACsName = kThree;
  s.startRun();
  EXPECT_EQ(bgClip(s), track(2));
  EXPECT_EQ(lastMusic(), 3);
}

// One stored index and its outcome: `plays` is a position in kThree, `storedAfter` the index left
// behind by that one start.
struct StoredIndex {
  const char* name;
  int stored;
  size_t plays;
  int storedAfter;
};
// Failure messages name the case.
void PrintTo(const StoredIndex& c, std::ostream* os) { *os << c.name; }

class StoredTrackIndex : public testing::TestWithParam<StoredIndex> {};

// An index outside 0 to 2 plays track 0 and stores 0, while a valid one stores itself plus one, as
// 2 leaves 3. INT_MAX and the negative values check that the range is tested before the number is
// used to index the list or is incremented.
TEST_P(StoredTrackIndex, OutsideTheListTheFirstTrackPlays) {
  UiScene s;
  s.audio().bgACsName = kThree;
  eng::Settings::get().setInt(game::keys::LastMusic, GetParam().stored);
  s.audio().PlayBGSound(true);
  EXPECT_EQ(bgClip(s), track(GetParam().plays));
  EXPECT_EQ(lastMusic(), GetParam().storedAfter);
  s.audio().PlayBGSound(true);
  EXPECT_TRUE(s.audio().audioSourceBg.get()->isPlaying()) << "and the rotation goes on from there";
}

INSTANTIATE_TEST_SUITE_P(Indexes, StoredTrackIndex,
                         testing::Values(StoredIndex{"Last", 2, 2, 3}, StoredIndex{"PastTheEnd", 3, 0, 0},
                                         StoredIndex{"FarPastTheEnd", 7, 0, 0}, StoredIndex{"Largest", INT_MAX, 0, 0},
                                         StoredIndex{"MinusOne", -1, 0, 0}, StoredIndex{"Smallest", INT_MIN, 0, 0}),
                         [](const testing::TestParamInfo<StoredIndex>& i) { return std::string(i.param.name); });

// An empty list has no valid index at all, so a start must neither play nor write: the stored 1
// survives for a later start with names.
TEST(BackgroundMusic, WithNoNamesNothingPlaysAndTheIndexStays) {
  UiScene s;
  s.audio().bgACsName.clear();
  eng::Settings::get().setInt(game::keys::LastMusic, 1);
  const int before = s.sound().plays;
  s.audio().PlayBGSound(true);
  EXPECT_EQ(s.sound().plays, before);
  EXPECT_EQ(lastMusic(), 1);
}

// Resuming is a new start of the background music, not a continuation of the paused clip, so it
// advances the rotation from track 0 to track 1. The same button pauses and resumes.
TEST(BackgroundMusic, PausingAndResumingARunMovesOnToTheNextTrack) {
  UiScene s;
  s.audio().bgACsName = kThree;
  s.startRun();
  EXPECT_EQ(bgClip(s), track(0));
  s.stepFor(1.0);
  ASSERT_TRUE(s.h.tap("pauseBtnImg"));
  EXPECT_FALSE(s.audio().audioSourceBg.get()->isPlaying());
  ASSERT_TRUE(s.h.tap("pauseBtnImg"));
  s.stepFor(3.1);  // the countdown
  EXPECT_EQ(bgClip(s), track(1));
  EXPECT_TRUE(s.audio().audioSourceBg.get()->isPlaying());
}

// Every sound the component can make, for the silence checks.
void makeEverySound(game::AudioAndVibrateManager& a) {
  // Four calls give four plays when music is on; the silence check counts on that number, so a
  // sound added here changes it there.
  a.PlayBGSound(true);
  a.PlayCoinSound();
  a.PlayGameOverSound();
  a.PlayHighScoreSound();
}

// Pairs what the store holds at launch with what the buttons must show. An absent value reads as
// on, 1 as on, and other numbers as off.
struct Switches {
  const char* name;
  std::optional<int> music, vibrate;  // stored; nullopt: never stored
  bool musicOn, vibrateOn;            // as shown
};
// Failure messages name the case.
void PrintTo(const Switches& c, std::ostream* os) { *os << c.name; }

class StoredSwitches : public testing::TestWithParam<Switches> {};

TEST_P(StoredSwitches, AtLaunchTheButtonsAndTheVolumeFollowThemAndOnlyMusicSilences) {
  const Switches& c = GetParam();
  PreparedStore store([&c] {
    // An empty optional writes nothing, which leaves the key absent as on a first launch; storing
    // a default here would lose that case.
    if (c.music) eng::Settings::get().setInt(game::keys::Music, *c.music);
    if (c.vibrate) eng::Settings::get().setInt(game::keys::Vibrate, *c.vibrate);
  });
  UiScene s(store.config());
  auto& a = s.audio();
  auto& u = s.ui();
  EXPECT_EQ(u.musicBtnImg.get()->sprite, c.musicOn ? a.musicOnImg : a.musicOffImg);
  EXPECT_EQ(u.vibrateBtnImg.get()->sprite, c.vibrateOn ? a.vibrateOnImg : a.vibrateOffImg);
  EXPECT_EQ(s.listenerVolume(), c.musicOn ? 1.0f : 0.0f);

  a.bgACsName = kThree;
  const int plays = s.sound().plays;
  // May be INT_MIN when nothing was ever stored; the later comparison then also proves that a
  // muted start did not create the key.
  const int index = lastMusic();
  makeEverySound(a);
  EXPECT_TRUE(a.audioSourceBg.get()->enabled()) << "a start enables the music source either way";
  if (c.musicOn) {
    EXPECT_EQ(s.sound().plays, plays + 4) << "vibration has no say over sound";
    EXPECT_EQ(s.plays("Audio/HighScore"), 1);
  } else {
    EXPECT_EQ(s.sound().plays, plays) << "with music off nothing starts";
    EXPECT_EQ(lastMusic(), index) << "and the rotation does not move";
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredSwitches,
                         testing::Values(Switches{"FreshInstall", std::nullopt, std::nullopt, true, true},
                                         Switches{"MusicOff", 0, 1, false, true},
                                         Switches{"VibrationOff", 1, 0, true, false},
                                         Switches{"BothOff", 0, 0, false, false},
                                         Switches{"OtherNumbersReadAsOff", 5, 2, false, false}),
                         [](const testing::TestParamInfo<Switches>& i) { return std::string(i.param.name); });

TEST(Switches, EachButtonPressFlipsTheStoredValueAndItsImage) {
  UiScene s;
  auto& a = s.audio();
  auto& u = s.ui();
  // The fallback of -1 keeps a missing key apart from both switch states.
  auto stored = [](const char* key) { return eng::Settings::get().getInt(key, -1); };
  ASSERT_TRUE(s.h.tap("settingsBtn"));

  ASSERT_TRUE(s.h.tap("musicBtn"));
  EXPECT_EQ(stored(game::keys::Music), 0);
  EXPECT_EQ(u.musicBtnImg.get()->sprite, a.musicOffImg);
  EXPECT_EQ(s.listenerVolume(), 0);
  ASSERT_TRUE(s.h.tap("musicBtn"));
  EXPECT_EQ(stored(game::keys::Music), 1);
  EXPECT_EQ(u.musicBtnImg.get()->sprite, a.musicOnImg);
  EXPECT_EQ(s.listenerVolume(), 1);

  ASSERT_TRUE(s.h.tap("vibrateBtn"));
  EXPECT_EQ(stored(game::keys::Vibrate), 0);
  EXPECT_EQ(u.vibrateBtnImg.get()->sprite, a.vibrateOffImg);
  EXPECT_EQ(s.listenerVolume(), 1) << "vibration leaves the volume alone";
  ASSERT_TRUE(s.h.tap("vibrateBtn"));
  EXPECT_EQ(stored(game::keys::Vibrate), 1);
  EXPECT_EQ(u.vibrateBtnImg.get()->sprite, a.vibrateOnImg);

  // A stored number other than 0 or 1 reads as off; one press turns it on.
  eng::Settings::get().setInt(game::keys::Music, 5);
  // The press must test for "is 1" rather than compute 1 minus the value: with 5 stored that would
  // give -4, which still reads as off.
  ASSERT_TRUE(s.h.tap("musicBtn"));
  EXPECT_EQ(stored(game::keys::Music), 1);
  EXPECT_EQ(u.musicBtnImg.get()->sprite, a.musicOnImg);
}

// Muting works on the listener, not on the source: the track keeps running at volume 0, so
// unmuting makes it audible again without a new start. Short effects differ, as a coin sound
// requested while muted is not started at all.
TEST(Switches, MutingDuringARunLeavesTheTrackPlayingSilently) {
  UiScene s;
  s.startRun();
  auto* bg = s.audio().audioSourceBg.get();
  ASSERT_TRUE(bg->isPlaying());
  s.ui().MusicHandle();
  EXPECT_EQ(s.listenerVolume(), 0);
  EXPECT_TRUE(bg->enabled());
  EXPECT_TRUE(bg->isPlaying());
  const int plays = s.sound().plays;
  s.audio().PlayCoinSound();
  EXPECT_EQ(s.sound().plays, plays);
  s.ui().MusicHandle();
  EXPECT_EQ(s.listenerVolume(), 1);
  EXPECT_TRUE(bg->isPlaying());
}

TEST(Effects, CoinAndCrashShareAChannelAndTheHighScoreHasItsOwn) {
  UiScene s;
  auto& a = s.audio();
  a.PlayCoinSound();
  EXPECT_TRUE(s.sound().isPlayingClip("Audio/Coin"));
  // Played between the coin and the crash, so the checks below show that the crash replaces only
  // the clip on its own channel.
  a.PlayHighScoreSound();
  a.PlayGameOverSound();
  EXPECT_FALSE(s.sound().isPlayingClip("Audio/Coin")) << "the crash cuts the coin off";
  EXPECT_TRUE(s.sound().isPlayingClip("Audio/CarExplosion"));
  EXPECT_TRUE(s.sound().isPlayingClip("Audio/HighScore"));
  EXPECT_EQ(a.audioSourc1.get()->clip->path, "Audio/CarExplosion");
  EXPECT_EQ(a.audioSourc2.get()->clip->path, "Audio/HighScore");
}

// Comparing addresses shows that the same instance survives, and the list of exactly one object
// shows that the copy brought by each load is gone.
TEST(SceneLoads, TheFirstInstanceServesEveryLoadAndCopiesRemoveThemselves) {
  UiScene s;
  auto* first = &s.audio();
  auto* firstObject = &first->object();
  for (int load = 1; load <= 3; ++load) {
    SCOPED_TRACE(testing::Message() << "load " << load);
    s.reloadHome();
    EXPECT_EQ(game::AudioAndVibrateManager::inst.get(), first);
    EXPECT_EQ(s.named("AudioAndVibrateManager"), std::vector<eng::GameObject*>{firstObject});
  }
  // The new scene's buttons are the ones it keeps in step.
  s.ui().MusicHandle();
  // The load replaces the UI controller, so s.ui() is asked for again afterwards. The muted state
  // must reach the new button's image through the surviving instance.
  s.reloadHome();
  EXPECT_EQ(s.ui().musicBtnImg.get()->sprite, first->musicOffImg);
  EXPECT_EQ(s.listenerVolume(), 0);
  // Turns music back on before the run, since with it off a start plays nothing.
  s.ui().MusicHandle();
  s.audio().bgACsName = kThree;
  s.startRun();
  EXPECT_TRUE(first->audioSourceBg.get()->isPlaying()) << "and its music plays in the new scene";
}

}  // namespace
}  // namespace ui_test
