#pragma once
// Frame timing of the window: each frame advances the real time since the
// previous one, clamped to 1/20 s (a stall, a dragged window, a breakpoint must
// not launch the car through a wall), and frames are paced to 60 Hz: by vsync
// where the driver really waits for it, else by sleeping to the next 1/60 s mark.
#include <chrono>

namespace eng::sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kHz = 60;
  static constexpr double kPeriod = 1.0 / kHz;
  static constexpr double kMaxStep = 1.0 / 20;

  // The time step of a frame starting at `now`: 1/60 s for the first frame.
  double step(Clock::time_point now);
  // When the frame begun by the last step() should end to keep 60 Hz.
  Clock::time_point deadline() const { return deadline_; }
  // How long to sleep at `now` before the next frame (zero when late, or when
  // vsync is trusted and already holds frames to about 1/60 s).
  Clock::duration waitTime(Clock::time_point now) const;
  // Sleeps waitTime(now()).
  void wait() const;

  // Presenting waits for the display (vsync on a ~60 Hz screen): sleep only if
  // frames turn out to come much faster anyway (a driver that ignores vsync).
  void setTrustVsync(bool trust) { trustVsync_ = trust; }

 private:
  bool started_ = false;
  bool trustVsync_ = false;
  Clock::time_point last_{}, deadline_{};
  double average_ = kPeriod;
};

}  // namespace eng::sdl
