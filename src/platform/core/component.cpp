/*
 * Connects a component to its object and engine: transform and engine go through owner_, and timed
 * calls and routines go to the engine's scheduler with this component as their key. All of these
 * need the component to be attached to an object.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {

const std::string& Collision::tag() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  return gameObject ? gameObject->tag() : kNone;
}

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Flagged even if the object is inactive, before the return below.
  if (e && owner_) owner_->engine().anyStartPending_ = true;
  // The flag has changed by now; only the hook is held back. Testing awoken_ first also keeps a
  // component without an owner from reaching owner_.
  if (!awoken_ || destroyed_ || !owner_->activeInHierarchy()) return;
  if (e)
    OnEnable();
  else
    OnDisable();
}

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::Bind(const std::string& name, std::function<void()> fn) { bound_[name] = std::move(fn); }

void Component::Invoke(const std::string& name, float delay) {
  // A negative delay counts as 0. The final 0 is the period of a call that does not repeat, which
  // is why InvokeRepeating refuses it.
  engine().scheduler().Add(this, name, engine().time().time + std::max(0.0f, delay), 0);
}

void Component::InvokeRepeating(const std::string& name, float delay, float period) {
  if (period <= 0) {
    Log::Error(std::string("InvokeRepeating of ") + TypeName() + "." + name + " needs a period above 0");
    return;
  }
  engine().scheduler().Add(this, name, engine().time().time + std::max(0.0f, delay), period);
}

void Component::CancelInvoke(const std::string& name) { engine().scheduler().Cancel(this, name); }
void Component::CancelInvoke() { engine().scheduler().CancelAll(this); }
bool Component::IsInvoking(const std::string& name) const { return engine().scheduler().IsPending(this, name); }

void Component::StartCoroutine(Routine routine) { engine().scheduler().AddRoutine(this, std::move(routine)); }
void Component::StopAllCoroutines() { engine().scheduler().StopRoutines(this); }

}  // namespace tv
