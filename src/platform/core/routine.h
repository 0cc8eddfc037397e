#pragma once
// Routines: C++20 coroutines that wait across frames.
//
//   tv::Routine GameX::Leave() {
//     co_await tv::WaitForSeconds{0.25f};   // scaled game seconds
//     co_await tv::NextFrame{};
//     co_await tv::WaitUntil{[this] { return ready; }};
//   }
//   StartCoroutine(Leave());
//
// The engine resumes each waiting routine between frames (after the frame hooks), never inside one.
#include "platform/core/coroutine_support.h"
#include <exception>
#include <functional>
#include <utility>

namespace tv {

/// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, Until } kind = Kind::None;
  float seconds = 0;               ///< for Seconds: remaining scaled seconds
  std::function<bool()> until;     ///< for Until
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  bool done() const { return !h_ || h_.done(); }
  RoutineWait& wait() { return h_.promise().wait; }
  const RoutineWait& wait() const { return h_.promise().wait; }
  void resume() {
    if (h_ && !h_.done()) h_.resume();
  }

 private:
  Handle h_;
};

/// Waits this many scaled game seconds.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::Seconds, seconds, {}};
  }
  void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}}; }
  void await_resume() const noexcept {}
};

/// Waits until the condition holds (tested once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) { h.promise().wait = {RoutineWait::Kind::Until, 0, std::move(condition)}; }
  void await_resume() const noexcept {}
};

}  // namespace tv
