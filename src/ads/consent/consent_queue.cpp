/*
 * Sorts the posted callbacks into due and later ones under the lock, then calls the due ones
 * outside it.
 */
#include "ads/consent/consent_queue.h"

namespace tv {

void ConsentQueue::Post(double dueTime, std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.push_back({dueTime, std::move(fn)});
}

void ConsentQueue::Run(double now) {
  std::vector<Item> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Item> later;
    // The small tolerance absorbs rounding in the time values.
    for (auto& item : items_) (item.due <= now + 1e-9 ? due : later).push_back(std::move(item));
    items_.swap(later);
  }
  // The lock is released by now, so a callback may call Post without deadlocking.
  for (auto& item : due) item.fn();
}

bool ConsentQueue::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.empty();
}

}  // namespace tv
