/*
 * Gives step routines their coroutine type and the two waits they can await. As a routine
 * suspends, the awaiter writes the kind of wait, and any seconds, into its promise, where the
 * holder of the handle can read when to resume it. A Routine owns its coroutine frame until
 * release() hands it on.
 */
#pragma once
// Step routines as C++20 coroutines: `co_await wait(seconds)`, `co_await nextFrame()`.
#include <exception>
#include <utility>
#include "engine/core/coroutine.h"

namespace eng {

class Routine {
 public:
  enum class Wait { None, Seconds, Frame };
  struct promise_type {
    Wait wait = Wait::None;
    double seconds = 0;
    Routine get_return_object() { return Routine(coroutine_handle<promise_type>::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    // Stopping here keeps the frame alive after the body ends, so the handle stays valid and its
    // holder must destroy it; a frame that freed itself would be destroyed twice.
    suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // The caller now has to destroy the frame, since the destructor finds an empty handle and does
  // nothing.
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time; resumes on the first frame that reaches it.
inline WaitSeconds wait(double seconds) { return {seconds}; }
// Resumes on the next frame.
inline WaitFrame nextFrame() { return {}; }

}  // namespace eng
