#pragma once
// The way to the continue offer as runner script: with quick ads (the local
// network, "--ads fill=1,latency=0.5") the first crash loads a video, and the
// game-over card of a second run past 50 points offers to continue for it.

namespace test {

// From launch: the launch ad comes up over the splash and is closed; a first
// run crashes, which starts the first video load; back home.
inline constexpr char kLaunchAndFirstCrash[] = R"(
wait 2
tap adCloseBtn
wait 5.5
tap homePlayBtn
tap playBtn
autopilot on
wait 2
autopilot off
hold left
wait 4
release
wait 1
tap goHomeBtn
wait 1
)";

// From home, a run that crashes past 50 points.
inline constexpr char kRunPastFifty[] = R"(
tap homePlayBtn
tap playBtn
autopilot on
wait 7
autopilot off
hold left
wait 4
release
wait 1
)";

}  // namespace test
