#pragma once
// The game's one sound component: rotates the background tracks from run to run
// (the rotation continues across launches), plays the coin, crash and high-score
// effects, and keeps the music and vibration buttons and the listener volume in
// step with the two stored switches. Survives scene loads.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace game {

class AudioAndVibrateManager : public eng::Component {
 public:
  static eng::Ref<AudioAndVibrateManager> inst;

  eng::Ref<eng::AudioSource> audioSourceBg;  // background music
  eng::Ref<eng::AudioSource> audioSourc1;    // coin and crash
  eng::Ref<eng::AudioSource> audioSourc2;    // new high score
  std::vector<std::string> bgACsName;        // track i is "Audio/" + bgACsName[i]
  eng::SpriteRef musicOnImg, musicOffImg, vibrateOnImg, vibrateOffImg;
  int temp = 0;

  void onCreate() override;
  void onStart() override { CheckAudioAndVibrateStatus(); }
  void onDestroy() override;

  void CheckAudioAndVibrateStatus();
  void MusicOnOff();
  void VibrateOnOff();
  void PlayBGSound(bool play);
  void PlayCoinSound() { playEffect(audioSourc1, "Audio/Coin"); }
  void PlayGameOverSound() { playEffect(audioSourc1, "Audio/CarExplosion"); }
  void PlayHighScoreSound() { playEffect(audioSourc2, "Audio/HighScore"); }

 private:
  void playEffect(const eng::Ref<eng::AudioSource>& source, const std::string& path);
  void showMusic(bool on);
  void showVibrate(bool on);
  void setVolume(float v);
};

// Starts or stops the background music, when the sound component is there.
void playMusic(bool on);

}  // namespace game
