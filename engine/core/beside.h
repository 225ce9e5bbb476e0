#pragma once
// Work that the launch need not wait for at once (a file to decode, a store to
// open) started on a thread of its own, its result taken when it is needed.
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace eng {

// Runs job on a new thread and returns its result to come. Where there are no
// threads (a page built without them) or none can be had, the job runs when its
// result is first asked for, on the thread that asks.
template <class Job>
std::future<std::invoke_result_t<Job>> beside(Job job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::async(std::launch::deferred, std::move(job));
#else
  try {
    return std::async(std::launch::async, job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(job));
  }
#endif
}

// Whether a result from beside() can be taken without waiting for another
// thread (it is there, or it runs on this one when taken).
template <class T>
bool readyOrDeferred(const std::future<T>& result) {
  return result.valid() && result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace eng
