#pragma once
// Designer values for the level mode, chosen by playing: sizes in world units
// (100 px of art = 1 unit), speeds per frame times the fixed step, rates in
// degrees per second, colours.
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "game/level/level_mnager.h"

namespace content::level_values {

// Car: 3 x 0.02 per frame = 3.6 units a second at 60 frames a second.
inline constexpr float kCarSpeed = 3.0f;
inline constexpr float kCarTurnSpeed = 80;     // degrees per second at the start of each press
inline constexpr float kTurnGrowth = 180;      // degrees per second gained per frame held, times the fixed step
inline constexpr float kTouchTurnLimit = 350;  // degrees per second past which a held touch stops the growth
inline constexpr float kFramesPerSecond = 60;
inline constexpr float kUnitsPerSecond = kCarSpeed * static_cast<float>(eng::Clock::kFixedStep) * kFramesPerSecond;
inline constexpr float kScoreTicksPerSecond = 10;  // the score clock ticks every 0.1 s

// The finish: the car glides this far on past the line in kFinishGlideTime
// seconds, straightening up to the line's heading in kFinishTurnTime.
inline constexpr float kFinishGlide = 4;
inline constexpr double kFinishGlideTime = 4;
inline constexpr double kFinishTurnTime = 1;
// Seconds from the finish to the level-complete panel, and from that panel to
// the end of the attempt (a crash's panel: content/run_values.h).
inline constexpr double kCompletePanelDelay = 0.8;
inline constexpr double kCompleteSettleDelay = 1.0;

// The road end that pops up behind the car: seconds after it crosses a
// segment's exit, and seconds to grow to full size.
inline constexpr double kRoadEndDelay = 0.28;
inline constexpr double kRoadEndGrowth = 1.0;

// Road: the standard width, the narrowest a hard piece squeezes it to, the kerbs.
inline constexpr float kRoadWidth = 3.4f;
inline constexpr float kKerbWidth = 0.3f;
inline constexpr float kBorderColliderWidth = 0.24f;
inline constexpr float kBorderColliderStep = 0.5f;  // along the edge between border colliders
inline constexpr float kSampleStep = 0.25f;         // along the centre line between mesh rows

// The start platform: the car waits this far before the platform's exit, so that
// the 0.9 s before the first score tick is driven on the platform itself.
inline constexpr float kPlatformAhead = 3.25f;
inline constexpr float kPlatformBehind = 14.0f;  // straight road below the car, out of view

// A level's road is its number of segments plus the extra of its band; past the last band, none.
inline const std::vector<game::LevelLengthBand> kLengthBands = {{15, 3}, {25, 2}, {30, 1}, {40, 0}, {50, -1}};
// Laid segments alive at once: the oldest goes when the next would make this many.
inline constexpr size_t kRoadsKept = 4;

// Number bound of the segment templates ("Level/Prefab/NewRoad/Road1" .. "Road21").
inline constexpr int kRoadPrefabCount = 22;

// Palette the background steps through as the score rises: an evening drive.
inline const std::vector<eng::Color> kBackgrounds = {eng::Color::hex(0x6DBE5C), eng::Color::hex(0x4FB3A9),
                                                     eng::Color::hex(0xD9B860), eng::Color::hex(0xCF7F48),
                                                     eng::Color::hex(0x8E7FCC), eng::Color::hex(0x5E9FD8)};

inline const eng::Color kSeamGlow = eng::Color::hex(0x9CFF8A, 0.55f);

}  // namespace content::level_values
