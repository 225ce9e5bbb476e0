/*
 * Gives typed access to four stored numbers and keeps no copy of them, so each getter asks the
 * store again. Balance changes are written before the labels refresh, because the refresh reads
 * the number back from the store; the other way round it would show the old balance.
 */
#include "game/core/global.h"

#include "engine/platform/settings.h"
#include "game/core/coin_labels.h"
#include "game/core/keys.h"

namespace game {
namespace {

bool switchOn(const char* key, int defaultValue) { return eng::Settings::get().getInt(key, defaultValue) == 1; }

// Any number but 1 counts as off: a stored 5 becomes 1, and the next flip makes it 0.
void flip(const char* key, int defaultValue) { eng::Settings::get().setInt(key, switchOn(key, defaultValue) ? 0 : 1); }

}  // namespace

int Global::coin() { return eng::Settings::get().getInt(keys::Coin, keys::defaults::Coin); }

void Global::setCoin(int value) {
  eng::Settings::get().setInt(keys::Coin, value);
  CoinLabels::refresh();
}

void Global::addCoins(int delta) {
  eng::Settings::get().addInt(keys::Coin, delta);
  CoinLabels::refresh();
}

int Global::highScore() { return eng::Settings::get().getInt(keys::HighScore, keys::defaults::HighScore); }

void Global::setHighScore(int value) { eng::Settings::get().raiseInt(keys::HighScore, value); }

bool Global::musicOn() { return switchOn(keys::Music, keys::defaults::Music); }

void Global::setMusicOn(bool) { flip(keys::Music, keys::defaults::Music); }

bool Global::vibrateOn() { return switchOn(keys::Vibrate, keys::defaults::Vibrate); }

void Global::setVibrateOn(bool) { flip(keys::Vibrate, keys::defaults::Vibrate); }

}  // namespace game
