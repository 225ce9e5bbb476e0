#include "engine/sdl/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace eng::sdl {
namespace {
FramePacer::Clock::duration seconds(double s) {
  return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(s));
}
}  // namespace

double FramePacer::step(Clock::time_point now) {
  const auto period = seconds(kPeriod);
  if (!started_) {
    started_ = true;
    last_ = now;
    deadline_ = now + period;
    return kPeriod;
  }
  if (hidden_) {
    // The frame stands for its own 1/60 s, however late it runs. After a long
    // stall (a stopped process) the time is dropped, as a shown frame clamps
    // it, rather than run through all at once.
    if (now - deadline_ > seconds(kHiddenWake)) deadline_ = now;
    last_ = deadline_;
    deadline_ += period;
    return kPeriod;
  }
  double real = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  average_ += (std::clamp(real, 0.0, 1.0) - average_) * 0.1;
  // Keep the 1/60 s rhythm after a short overrun; start a new one after a long stall.
  deadline_ += period;
  if (deadline_ < now) deadline_ = now + period;
  return std::clamp(real, 0.0, kMaxStep);
}

FramePacer::Clock::duration FramePacer::waitTime(Clock::time_point now) const {
  if (!started_ || now >= deadline_) return Clock::duration::zero();
  if (hidden_) return deadline_ + seconds(kHiddenWake - kPeriod) - now;
  if (trustVsync_ && average_ > kPeriod * 0.9) return Clock::duration::zero();
  return deadline_ - now;
}

void FramePacer::wait() const {
  auto d = waitTime(Clock::now());
  if (d > Clock::duration::zero()) std::this_thread::sleep_for(d);
}

}  // namespace eng::sdl
