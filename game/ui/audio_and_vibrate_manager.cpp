/*
 * Applies the stored music and vibration switches to the button pictures and the listener volume,
 * and plays tracks and effects through the sources it is given. Button pictures go through
 * HomeScreenHooks, so a toggle still takes effect when no home screen is up. Other code reaches
 * the component through inst, which playMusic checks before use.
 */
#include "game/ui/audio_and_vibrate_manager.h"

#include "engine/audio/audio_system.h"
#include "engine/platform/settings.h"
#include "game/core/global.h"
#include "game/core/keys.h"
#include "game/ui/home_screen_hooks.h"

namespace game {

eng::Ref<AudioAndVibrateManager> AudioAndVibrateManager::inst;

void AudioAndVibrateManager::onCreate() {
  if (!inst) {
    inst = eng::Ref<AudioAndVibrateManager>(this);
  } else if (inst.get() != this) {
    world().destroy(&object());  // a copy made by reloading the first scene
  }
  world().keepAcrossLoads(&object());
}

void AudioAndVibrateManager::onDestroy() {
  // Only the registered component clears inst, so destroying a duplicate leaves the first one
  // reachable.
  if (inst.get() == this) inst.reset();
}

void AudioAndVibrateManager::setVolume(float v) { world().system<eng::AudioSystem>().setListenerVolume(v); }

void AudioAndVibrateManager::showMusic(bool on) {
  if (const auto& show = HomeScreenHooks::get().showMusic) show(on ? musicOnImg : musicOffImg);
}

void AudioAndVibrateManager::showVibrate(bool on) {
  if (const auto& show = HomeScreenHooks::get().showVibrate) show(on ? vibrateOnImg : vibrateOffImg);
}

void AudioAndVibrateManager::CheckAudioAndVibrateStatus() {
  bool music = Global::musicOn();
  showMusic(music);
  setVolume(music ? 1.0f : 0.0f);
  showVibrate(Global::vibrateOn());
}

// Switches sound through the listener volume alone; the background source is neither started nor
// stopped here.
void AudioAndVibrateManager::MusicOnOff() {
  if (Global::musicOn()) {
    showMusic(false);
    Global::setMusicOn(false);
    setVolume(0);
  } else {
    Global::setMusicOn(true);
    showMusic(true);
    setVolume(1);
  }
}

void AudioAndVibrateManager::VibrateOnOff() {
  if (Global::vibrateOn()) {
    showVibrate(false);
    Global::setVibrateOn(false);
  } else {
    Global::setVibrateOn(true);
    showVibrate(true);
  }
}

void playMusic(bool on) {
  if (auto* audio = AudioAndVibrateManager::inst.get()) audio->PlayBGSound(on);
}

void AudioAndVibrateManager::PlayBGSound(bool play) {
  auto* bg = audioSourceBg.get();
  if (!bg) return;
  // Set before the checks below, so a stop request disables the source even with music off or no
  // tracks listed.
  bg->setEnabled(play);
  // Leaving here keeps the stored index, so a run without music uses up no track.
  if (!play || !Global::musicOn() || bgACsName.empty()) return;
  auto& store = eng::Settings::get();
  temp = store.getInt(keys::LastMusic, 0);
  // A negative stored index (never written by the game) starts the rotation over.
  if (temp >= 0 && static_cast<size_t>(temp) < bgACsName.size()) {
    bg->clip = eng::Resources::get().clip("Audio/" + bgACsName[static_cast<size_t>(temp)]);
    // Stores the index for the next call: a stored 1 plays track 1 and leaves 2.
    store.setInt(keys::LastMusic, temp + 1);
  } else {
    bg->clip = eng::Resources::get().clip("Audio/" + bgACsName[0]);
    store.setInt(keys::LastMusic, 0);
  }
  bg->play();
}

// The music switch silences effects too. The source's clip is replaced, so coin and crash sounds,
// which share a source, take turns on it.
void AudioAndVibrateManager::playEffect(const eng::Ref<eng::AudioSource>& source, const std::string& path) {
  if (!Global::musicOn()) return;
  auto* s = source.get();
  if (!s) return;
  s->clip = eng::Resources::get().clip(path);
  s->play();
}

}  // namespace game
