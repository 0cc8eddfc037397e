#pragma once
// Completions of the consent services, held until the main thread's turn in the frame loop. A
// service may post from any thread; Run is called on the main thread only, so the game's
// callbacks never run elsewhere (and never inside the call that asked for them).
#include <functional>
#include <mutex>
#include <vector>

namespace tv {

class ConsentQueue {
 public:
  /// Runs `fn` at the first Run whose time is at or past `dueTime` (game seconds).
  void Post(double dueTime, std::function<void()> fn);
  /// Runs every due completion in posting order; completions posted meanwhile wait for the next Run.
  void Run(double now);
  bool empty() const;

 private:
  struct Item {
    double due;
    std::function<void()> fn;
  };
  mutable std::mutex mutex_;
  std::vector<Item> items_;
};

}  // namespace tv
