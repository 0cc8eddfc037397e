#include "ads/ad_callback_queue_internal.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace tv {

void AdCallbackQueue::Awake() { Bind("Deliver", [this] { Deliver(); }); }

void AdCallbackQueue::Post(float delay, std::function<void()> fn) {
  delay = std::max(0.0f, delay);
  // The same sum the scheduler keeps for the call, so the call finds its entry due.
  const float due = engine().time().time + delay;
  queue_.push_back({due, seq_++, std::move(fn)});
  Invoke("Deliver", delay);
}

void AdCallbackQueue::Deliver() {
  const double now = engine().time().time + 1e-6;
  std::vector<Entry> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  // A function may post more; those wait for their own call.
  for (Entry& e : due) e.fn();
}

}  // namespace tv
