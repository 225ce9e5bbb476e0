#pragma once
// The most used stored values: coin balance, best score, music and vibration
// switches. Everything else is read and written through eng::Settings directly,
// under the names in keys.h.
namespace game {

class Global {
 public:
  // "Coin", default 0.
  static int coin();
  // Stores the balance, then refreshes the coin labels of the active scene.
  static void setCoin(int value);
  // Adds delta to the balance as one step in the store (so another copy of the
  // game on the same data loses nothing), sticking at INT_MIN/INT_MAX instead of
  // overflowing, then refreshes the coin labels. Use it for every change of the
  // balance (pickups, rewards, purchases).
  static void addCoins(int delta);

  // "highScore", default 0.
  static int highScore();
  // Stores value when it beats the stored best; a best score never falls.
  static void setHighScore(int value);

  // On when "Music" (default 1) holds exactly 1.
  static bool musicOn();
  // A toggle: stores 0 when music is on, else 1. The value passed is not used;
  // the music button writes once per press and relies on the flip.
  static void setMusicOn(bool ignored);

  // On when "Vibrate" (default 1) holds exactly 1.
  static bool vibrateOn();
  // A toggle, like setMusicOn.
  static void setVibrateOn(bool ignored);
};

}  // namespace game
