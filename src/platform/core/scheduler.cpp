#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace tv {

void Scheduler::Add(Component* owner, const std::string& name, float due, float period) {
  calls_.push_back({owner->ref<Component>(), owner, name, due, period, seq_++});
}

void Scheduler::Cancel(const Component* owner, const std::string& name) {
  std::erase_if(calls_, [&](const Call& c) { return c.key == owner && c.name == name; });
}

void Scheduler::CancelAll(const Component* owner) {
  std::erase_if(calls_, [&](const Call& c) { return c.key == owner; });
}

bool Scheduler::IsPending(const Component* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.key == owner && c.name == name; });
}

void Scheduler::AddRoutine(Component* owner, Routine routine) {
  // Like a function call, the routine runs at once up to its first wait.
  routine.resume();
  if (!routine.done()) tasks_.push_back({owner->ref<Component>(), owner, std::move(routine)});
}

void Scheduler::StopRoutines(const Component* owner) {
  // Emptied in place (the run loop may be walking the list); the loop drops empty tasks.
  for (Task& t : tasks_)
    if (t.key == owner) {
      t.routine = Routine();
      t.key = nullptr;
    }
}

void Scheduler::Run(float now, float dt) {
  // Timed calls due now, earliest first; calls scheduled while running wait for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (calls_[i].due <= now + 1e-6) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
  });
  std::vector<long> seqs;
  for (size_t i : due) seqs.push_back(calls_[i].seq);
  for (long seq : seqs) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.seq == seq; });
    if (it == calls_.end()) continue;  // cancelled by an earlier call this frame
    Component* owner = it->owner.get();
    const std::string name = it->name;
    if (!owner || owner->destroyed()) {
      calls_.erase(it);
      continue;
    }
    if (it->period > 0) {
      it->due += it->period;
    } else {
      calls_.erase(it);
    }
    auto fn = owner->bound_.find(name);
    if (fn == owner->bound_.end()) {
      Log::Error(std::string("no operation ") + name + " on " + owner->TypeName() + " to call");
      continue;
    }
    if (Log::Tracing()) Log::Trace(std::string("call ") + owner->TypeName() + "." + name);
    auto f = fn->second;  // the call may rebind or destroy
    f();
  }

  // Routines; those started while resuming others wait for the next frame.
  size_t n = tasks_.size();
  for (size_t i = 0; i < n;) {
    Component* owner = tasks_[i].owner.get();
    if (!owner || owner->destroyed() || tasks_[i].routine.done()) {
      tasks_.erase(tasks_.begin() + static_cast<long>(i));
      --n;
      continue;
    }
    if (!owner->isActiveAndEnabled()) {  // a routine of an inactive object waits
      ++i;
      continue;
    }
    RoutineWait& w = tasks_[i].routine.wait();
    bool ready = true;
    switch (w.kind) {
      case RoutineWait::Kind::Seconds:
        w.seconds -= dt;
        ready = w.seconds <= 1e-6f;
        break;
      case RoutineWait::Kind::Until: ready = w.until && w.until(); break;
      default: break;
    }
    if (ready) {
      w = {};
      // Move out while resuming: the routine may start other routines (which grows tasks_).
      Routine r = std::move(tasks_[i].routine);
      r.resume();
      if (r.done()) {
        tasks_.erase(tasks_.begin() + static_cast<long>(i));
        --n;
        continue;
      }
      tasks_[i].routine = std::move(r);
    }
    ++i;
  }
}

double Scheduler::SecondsToNext(float now) const {
  double next = 1e30;
  for (const Call& c : calls_) next = std::min(next, std::max(0.0, c.due - now));
  for (const Task& t : tasks_) {
    const Component* owner = t.owner.get();
    if (!owner || owner->destroyed() || !owner->isActiveAndEnabled() || t.routine.done()) continue;
    const RoutineWait& w = t.routine.wait();
    next = std::min(next, w.kind == RoutineWait::Kind::Seconds ? std::max(0.0, static_cast<double>(w.seconds)) : 0.0);
  }
  return next;
}

void Scheduler::Clear() {
  calls_.clear();
  tasks_.clear();
}

}  // namespace tv
