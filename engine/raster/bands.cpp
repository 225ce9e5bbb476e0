#include "engine/raster/bands.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SKIVO_RASTER_ONE_BAND 1  // a page without threads draws every row itself
#else
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

namespace eng::raster {

#if SKIVO_RASTER_ONE_BAND

int threadsForFrames() { return 1; }

void drawInBands(const Canvas&, const std::function<void(const Band&)>& draw) { draw(Band{}); }

#else

namespace {

// The frame is cut into more bands than there are threads and each thread
// takes the next band not yet taken, so that a helper that is slow to wake
// (the machine busy) leaves its share to the caller instead of holding it up.
constexpr int kBands = 4;

// The thread that helps draw frames. It sleeps between them.
class Helper {
 public:
  Helper() {
    if (std::thread::hardware_concurrency() < 2) return;
    try {
      thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
      // No thread to be had: every frame is drawn by its caller alone.
    }
  }
  ~Helper() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  bool running() const { return thread_.joinable(); }

  // Draws every band, some here and some there; false (nothing drawn) when
  // the helper is already busy with another caller's frame.
  bool share(const std::function<void(const Band&)>& draw) {
    std::unique_lock<std::mutex> mine(inUse_, std::try_to_lock);
    if (!mine.owns_lock()) return false;
    next_ = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &draw;
      taken_ = false;
    }
    wake_.notify_one();
    drawBands(draw);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!taken_) {  // it never woke for this frame, and now will not
      job_ = nullptr;
      return true;
    }
    done_.wait(lock, [this] { return job_ == nullptr; });
    return true;
  }

 private:
  void drawBands(const std::function<void(const Band&)>& draw) {
    for (int i; (i = next_.fetch_add(1)) < kBands;) draw(Band{i, kBands});
  }

  void loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || (job_ != nullptr && !taken_); });
      if (stop_) return;
      taken_ = true;
      const auto* job = job_;
      lock.unlock();
      drawBands(*job);
      lock.lock();
      job_ = nullptr;
      done_.notify_one();
    }
  }

  std::mutex inUse_;  // held by the caller whose frame the helper shares
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(const Band&)>* job_ = nullptr;
  bool taken_ = false;  // the helper has started on job_
  std::atomic<int> next_{0};
  bool stop_ = false;
  std::thread thread_;
};

Helper& helper() {
  static Helper h;
  return h;
}

}  // namespace

int threadsForFrames() { return helper().running() ? 2 : 1; }

void drawInBands(const Canvas& canvas, const std::function<void(const Band&)>& draw) {
  if (canvas.height > Band::kRows && helper().running() && helper().share(draw)) return;
  draw(Band{});
}

#endif

}  // namespace eng::raster
