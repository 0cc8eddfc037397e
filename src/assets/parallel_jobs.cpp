/*
 * Spreads the jobs over the calling thread and its helpers, each taking the next index from one
 * shared atomic counter until the list runs out.
 */
#include "assets/parallel_jobs_internal.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/core/waiting.h"

namespace tv {

void RunJobs(const std::vector<std::function<void()>>& jobs, const std::atomic<bool>* stop) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      if (stop && stop->load()) return;
      try {
        jobs[i]();
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  // hardware_concurrency() may return 0, and without the floor of 1 the subtraction below would
  // wrap round to a huge count. With 8 hardware threads and 3 jobs, 2 helpers join the caller.
  const size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  // A thread that may not wait for helpers (the browser's main thread) does every job itself.
  const size_t helpers = ThisThreadMayWait() ? std::min(hardware, jobs.size()) - (jobs.empty() ? 0 : 1) : 0;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  // Needs no lock: the helpers have all been joined by now.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tv
