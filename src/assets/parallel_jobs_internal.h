#pragma once
// Independent pieces of work run at once on a few worker threads, for the table's assets: made
// one after another they held the first frame back by a quarter of a second.
#include <atomic>
#include <functional>
#include <vector>

namespace tv {

/// Runs every job, at most one worker thread per hardware thread (the caller's included), and
/// returns when all have finished. The first exception a job throws is thrown again here, after
/// the others are done. Jobs must not share state that is not guarded. Once `stop` reads true,
/// no further job starts (those running finish): the program is ending.
void RunJobs(const std::vector<std::function<void()>>& jobs, const std::atomic<bool>* stop = nullptr);

}  // namespace tv
