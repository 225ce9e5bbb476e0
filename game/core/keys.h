#pragma once
// Every settings-store key the game reads, writes or deletes, with the default
// its readers pass. Integer keys hold 32-bit signed values.
#include <string>

namespace game::keys {

inline constexpr char Coin[] = "Coin";                          // int, coin balance (Global::coin)
inline constexpr char HighScore[] = "highScore";                // int, best score of both modes (Global::highScore)
inline constexpr char Music[] = "Music";                        // int, 1 = music and sound on (Global::musicOn)
inline constexpr char Vibrate[] = "Vibrate";                    // int, 1 = vibration on (Global::vibrateOn)
inline constexpr char LastMusic[] = "LastMusic";                // int, background track to play next
inline constexpr char Retry[] = "Retry";                        // int, 1 = open the endless panel directly once
inline constexpr char OpenDate[] = "OpenDate";                  // text dd/MM/yyyy: last daily spin or promo download
inline constexpr char JsonDataString[] = "JsonDataString";      // text, cached promo reply (SavedData)
inline constexpr char MasterSelectItem[] = "MasterSelectItem";  // int, selected car
inline constexpr char MasterBuyItem[] = "MasterBuyItem";        // text, owned car digits concatenated
inline constexpr char FirstTime[] = "FirstTime";                // int, 1 = convert the legacy per-car keys
inline constexpr char BuyItemPrefix[] = "BuyItem";              // + car index 0..5: legacy ownership flag, int 0/1
inline constexpr char SelectItem[] = "SelectItem";              // legacy selected car, only ever deleted
inline constexpr char CurrentLevel[] = "CurrentLevel";          // int, next level to play
inline constexpr char PreviousScore[] = "PreviousScore";        // int, score carried into the next level

// Keys the game adds beyond the fixed table above; all begin with "skivo.".
inline constexpr char OwedCoins[] = "skivo.coinsToCount";         // int, reward coins granted, not yet counted in
inline constexpr char SteerHintShown[] = "skivo.steerHintShown";  // int, 1 = the player has steered once: no hint

inline constexpr int kLegacyCarCount = 6;  // "BuyItem0" .. "BuyItem5"

// "BuyItem" followed by the car index in decimal.
inline std::string buyItem(int carIndex) { return BuyItemPrefix + std::to_string(carIndex); }

// The defaults readers pass; a fresh install reads these.
namespace defaults {
inline constexpr int Coin = 0;
inline constexpr int HighScore = 0;
inline constexpr int Music = 1;
inline constexpr int Vibrate = 1;
inline constexpr int LastMusic = 0;
inline constexpr int Retry = 0;
inline constexpr char OpenDate[] = "";
inline constexpr char JsonDataString[] = "";
inline constexpr int MasterSelectItem = 0;
inline constexpr char MasterBuyItem[] = "0";
inline constexpr int FirstTime = 0;
inline constexpr int BuyItem = 0;
inline constexpr int CurrentLevel = 1;
inline constexpr int PreviousScore = 0;
}  // namespace defaults

}  // namespace game::keys

namespace game {
namespace defaults = keys::defaults;  // game::defaults::CurrentLevel reads as well as keys::defaults::...
}  // namespace game
