#pragma once
// Timed calls by name and routines, run between frames.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace tv {

class Component;

class Scheduler {
 public:
  /// Queues `name` of `owner` to run at game time `due`, then every `period` seconds if period > 0.
  void Add(Component* owner, const std::string& name, float due, float period);
  void Cancel(const Component* owner, const std::string& name);
  void CancelAll(const Component* owner);
  bool IsPending(const Component* owner, const std::string& name) const;
  void AddRoutine(Component* owner, Routine routine);
  void StopRoutines(const Component* owner);

  /// Runs every call due at `now` (earliest first, then in order of scheduling) and resumes the
  /// routines whose wait is over. `dt` is the frame's scaled time.
  void Run(float now, float dt);
  void Clear();
  size_t pendingCalls() const { return calls_.size(); }
  /// Scaled game seconds from `now` until a timed call is due or a routine's wait is over (0 when
  /// a routine waits for the next frame or for a condition; a very large number when nothing waits).
  double SecondsToNext(float now) const;

 private:
  struct Call {
    Ref<Component> owner;
    const Component* key;
    std::string name;
    double due;
    float period;
    long seq;
  };
  struct Task {
    Ref<Component> owner;
    const Component* key;
    Routine routine;
  };
  std::vector<Call> calls_;
  std::vector<Task> tasks_;
  long seq_ = 0;
};

}  // namespace tv
