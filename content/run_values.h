#pragma once
// Designer values both modes share, chosen by playing: the background's colour
// steps and the pause between a crash and the game-over panel.
namespace content::run_values {

// The background takes its first colour step at this score, then one every kBackgroundChangeStep.
inline constexpr int kFirstBackgroundChangeScore = 80;
inline constexpr int kBackgroundChangeStep = 10;

// Seconds from a crash to the game-over panel.
inline constexpr double kGameOverPanelDelay = 0.6;

}  // namespace content::run_values
