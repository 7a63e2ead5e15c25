#pragma once
// A timed routine: a coroutine that waits in game seconds, for the next frame
// or for the end of the frame. Components start them; the scheduler resumes them.
//
//   Routine Tick() { while (true) { co_await Wait(1.5f); Produce(); } }
//   StartRoutine(Tick());
//
// A routine may await another routine; the caller resumes when the callee ends.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routine/coroutine.h"

namespace pitfolk {

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    float waitSeconds = 0.0f;
    coro::coroutine_handle<promise_type> child;
    coro::coroutine_handle<promise_type> parent;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        auto parent = h.promise().parent;
        if (parent) {
          parent.promise().child = {};
          parent.promise().waitKind = WaitKind::None;
          return parent;
        }
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it at once up to its first wait.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  coro::coroutine_handle<> await_suspend(Handle caller) noexcept {
    caller.promise().waitKind = WaitKind::Child;
    caller.promise().child = handle_;
    handle_.promise().parent = caller;
    return handle_;
  }
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = kind;
    h.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of game time have passed (and never in the same frame).
inline WaitAwaiter Wait(float seconds) {
  return {WaitKind::Seconds, seconds};
}
inline WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0f};
}
inline WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0.0f};
}

// Names one started routine so its owner can stop it.
struct RoutineHandle {
  std::uint64_t id = 0;
  [[nodiscard]] bool valid() const { return id != 0; }
};

}  // namespace pitfolk
