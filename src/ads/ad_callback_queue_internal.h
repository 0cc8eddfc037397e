#pragma once
// Delivers an advertising network's completions and events on the main thread, through the
// engine's scheduler: Post queues a function and schedules the by-name call "Deliver", which runs
// every queued function that has come due, in the order of their due times and then of posting.
// It lives on the network's own object, kept across scene loads.
#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace tv {

class AdCallbackQueue : public Component {
  TV_COMPONENT_NOCOPY(AdCallbackQueue)

 public:
  void Awake() override;
  /// Runs `fn` between frames, `delay` game seconds from now (0: after this frame's updates).
  void Post(float delay, std::function<void()> fn);
  /// Functions still waiting.
  size_t pending() const { return queue_.size(); }

 private:
  void Deliver();
  struct Entry {
    double due;
    long seq;
    std::function<void()> fn;
  };
  std::vector<Entry> queue_;
  long seq_ = 0;
};

}  // namespace tv
