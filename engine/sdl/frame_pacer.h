#pragma once
// Frame timing of the window: each frame advances the real time since the
// previous one, clamped to 1/20 s (a stall, a dragged window, a breakpoint must
// not launch the car through a wall), and frames are paced to 60 Hz: by vsync
// where the driver really waits for it, else by sleeping to the next 1/60 s mark.
//
// While the window cannot be seen (hidden), nothing is drawn, so the frames
// need not be spread out: the loop wakes about every kHiddenWake and runs the
// frames owed since, back to back, each a step of exactly 1/60 s. The game then
// takes the same steps in the same order as at 60 Hz, for a few wake-ups a
// second instead of sixty.
#include <chrono>

namespace eng::sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kHz = 60;
  static constexpr double kPeriod = 1.0 / kHz;
  static constexpr double kMaxStep = 1.0 / 20;
  static constexpr double kHiddenWake = 0.25;

  // The time step of a frame starting at `now`: 1/60 s for the first frame,
  // and for every frame while hidden.
  double step(Clock::time_point now);
  // When the frame begun by the last step() should end to keep 60 Hz: the time
  // the next frame is due.
  Clock::time_point deadline() const { return deadline_; }
  // How long to sleep at `now` before the next frame (zero when late, or when
  // vsync is trusted and already holds frames to about 1/60 s). While hidden:
  // zero while a frame is owed, else until a wake-up's worth of frames is.
  Clock::duration waitTime(Clock::time_point now) const;
  // Sleeps waitTime(now()).
  void wait() const;

  // Presenting waits for the display (vsync on a ~60 Hz screen): sleep only if
  // frames turn out to come much faster anyway (a driver that ignores vsync).
  void setTrustVsync(bool trust) { trustVsync_ = trust; }

  // Whether the window is hidden (see above). Shown again, the next step is the
  // real time since the last frame's 1/60 s mark, as after any frame.
  void setHidden(bool hidden) { hidden_ = hidden; }
  bool hidden() const { return hidden_; }
  // Whether a frame is due at `now` (one that a hidden window still owes).
  bool owed(Clock::time_point now) const { return !started_ || now >= deadline_; }

 private:
  bool started_ = false;
  bool trustVsync_ = false;
  bool hidden_ = false;
  Clock::time_point last_{}, deadline_{};
  double average_ = kPeriod;
};

}  // namespace eng::sdl
