#pragma once
// The game clock: scaled game time in seconds, kept in double.

namespace eng {

struct Clock {
  static constexpr double kFixedStep = 0.02;     // the fixed physics step, a constant
  static constexpr double kDueTolerance = 1e-6;  // a due time counts as reached within this

  double time = 0;  // game time, advanced by frame time x time scale
  double unscaledTime = 0;
  double deltaTime = 0;  // this frame's game time step
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  unsigned long long frame = 0;

  void advance(double realDt) {
    unscaledDeltaTime = realDt;
    deltaTime = realDt * timeScale;
    unscaledTime += realDt;
    time += deltaTime;
    ++frame;
  }
};

}  // namespace eng
