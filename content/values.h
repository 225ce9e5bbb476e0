#pragma once
// Designer values for the endless run, chosen by playing: sizes in world units
// (100 px of art = 1 unit), speeds per frame times the fixed step, colours.
#include <vector>

#include "engine/core/math.h"

namespace content::values {

// View: the car sits in the lower part of the screen with the road ahead visible.
inline constexpr float kCameraHalfHeight = 6.4f;
inline constexpr float kCameraLead = 2.4f;  // camera centre above the car
// In the endless run the road head runs twice the car's height above the view's
// bottom edge ahead of it. With the car this low the head, its turns and what is
// placed at it stay about 1.6 units beyond the top edge, out of sight.
inline constexpr float kEndlessCameraLead = 1.6f;

// Car.
inline constexpr float kCarTurnSpeed = 135;  // degrees per second
inline constexpr float kCarSpeed = 3.0f;     // 3 x 0.02 per frame = 3.6 units a second at 60 Hz
inline constexpr float kCarColliderWidth = 0.46f, kCarColliderLength = 0.9f;

// Run pace.
inline constexpr int kSpeedUpScore = 500;     // past this score the car drives at kSpeedUpSpeed
inline constexpr float kSpeedUpSpeed = 4.3f;  // same unit as kCarSpeed
// Seconds from one row of obstacles to the next, one of these drawn evenly each time.
inline const std::vector<double> kObstacleDelays = {0.9, 1.0, 1.2};
inline constexpr double kFirstObstacleDelay = 1.2;       // seconds from the start of a run to the first row
inline constexpr double kObstacleDelayAfterPause = 0.6;  // seconds from the end of a resume countdown
inline constexpr int kContinueMinScore = 50;             // a crash from this score on offers the continue
inline constexpr int kCoinsForVideo = 50;                // what a watched coin video pays
inline constexpr double kCoinCountStep = 0.008;          // seconds between the coins counted up after it

// Road blocks start small and grow a step each time the score reaches the next
// threshold, which doubles each time.
inline constexpr float kBlockStartScale = 0.5f, kBlockGrowthStep = 0.1f;
inline constexpr int kBlockFirstGrowthScore = 100;

// A collected coin: it flies toward the coin counter closing this share of the
// distance per second, starts fading after kCoinFadeDelay seconds, losing
// kCoinFadeStep of opacity every kCoinFadeEvery seconds, and is gone after kCoinLife.
inline constexpr float kCoinFlightRate = 6;
inline constexpr double kCoinFadeDelay = 0.2, kCoinFadeEvery = 0.08, kCoinLife = 0.5;
inline constexpr float kCoinFadeStep = 0.14f;

// The store page the rate button and the house ads open: <host>/store/apps/details?id=<app id>.
inline constexpr char kStoreHost[] = "https://store.tevra.games";
inline constexpr char kAppId[] = "com.tevra.skivo";

// Road.
inline constexpr float kRoadWidth = 3.4f;
inline constexpr float kBorderWidth = 0.3f;
// The road head starts this far ahead of the car; a straight start leads up to it.
inline constexpr float kRoadStart = 3.0f;
// The straight runs on this far past the road start, under the road's first
// pair: the head lays that pair only once it has moved farther than the road's
// vertex spacing (0.12), 0.18 ahead at the start speed.
inline constexpr float kStartStraightOverlap = 0.25f;
inline const std::vector<float> kRoadHeadings = {-38, -24, -12, 0, 12, 24, 38};
inline constexpr float kBorderPointWidth = 0.24f, kBorderPointLength = 0.55f;
// The border points that wall the start straight overlap a little, leaving no gap.
inline constexpr float kStartWallSpacing = 0.5f;

// Spawn points across the road head: P0 left, P1 right, P2 centre, P3 left, P4 right.
inline const std::vector<eng::Vec2> kSpawnPoints = {{-0.85f, 0}, {0.85f, 0}, {0, 0}, {-0.75f, 0.6f}, {0.75f, 0.6f}};

// Palette the background steps through as the score rises.
inline const std::vector<eng::Color> kBackgrounds = {eng::Color::hex(0x7CC65A), eng::Color::hex(0x5BBFB5),
                                                     eng::Color::hex(0xE3C16F), eng::Color::hex(0xD98B4A),
                                                     eng::Color::hex(0x9C8FD6), eng::Color::hex(0x74B9E8)};

inline const eng::Color kAsphalt = eng::Color::hex(0x4A4E57);
inline const eng::Color kKerb = eng::Color::hex(0xF4F1EA);

// Trail colours of the six cars: tyre marks that glow in the car's own colour.
inline const std::vector<std::vector<eng::Color>> kCarTrails = {
    {eng::Color::hex(0xE8423F, 0.55f), eng::Color::hex(0xFF9C7A, 0)},
    {eng::Color::hex(0x3384F2, 0.55f), eng::Color::hex(0x8FC2FF, 0)},
    {eng::Color::hex(0xFFC62E, 0.6f), eng::Color::hex(0xFFF0A8, 0)},
    {eng::Color::hex(0x5CBB4C, 0.55f), eng::Color::hex(0xB8F0A0, 0)},
    {eng::Color::hex(0x8B5CF6, 0.6f), eng::Color::hex(0xD2BDFF, 0)},
    {eng::Color::hex(0xFF8A3D, 0.6f), eng::Color::hex(0xFFD0A8, 0)},
};

inline constexpr int kCarCount = 6;

// Background music rotation: "Audio/" + name.
inline const std::vector<const char*> kTracks = {"BgDrive", "BgSunset", "BgNeon"};

// How long the strip saying that progress cannot be saved stays up, in seconds.
inline constexpr double kSaveNoticeSeconds = 6;

}  // namespace content::values
