#pragma once
#include <exception>
#include <future>
#include <utility>

namespace platform {

/// Whether this build runs work on other threads. The web build has none: threads there need
/// cross-origin isolation headers, which a plain static host does not send.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

/// Runs `work` on a worker thread; without threads, runs it now on the calling thread (a
/// std::async there would wait forever for a thread that never starts). The future holds the
/// work's exception, if it threw, in both cases.
template <class Work>
std::future<void> RunInBackground(Work&& work) {
  if constexpr (kHasThreads) {
    return std::async(std::launch::async, std::forward<Work>(work));
  } else {
    std::promise<void> done;
    try {
      work();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
    return done.get_future();
  }
}

}  // namespace platform
