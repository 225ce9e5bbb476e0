#pragma once
// What an ad is asked for. Screens name the purpose; the ad manager performs
// the screen change or grants the reward that belongs to it.
namespace game::purposes {

// Interstitials: the screen change that follows the ad.
inline constexpr char Splash[] = "Splash";
inline constexpr char Retry[] = "Retry";
inline constexpr char LevelRetry[] = "LevelRetry";
inline constexpr char NextLevel[] = "NextLevel";

// Rewarded videos: the reward.
inline constexpr char ForCoin[] = "ForCoin";                  // 50 coins
inline constexpr char ForContinue[] = "ForContinue";          // continue a crashed endless run
inline constexpr char GetDoubleReward[] = "GetDoubleReward";  // double a level's coins

}  // namespace game::purposes
