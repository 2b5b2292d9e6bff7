#pragma once
// Routines: C++20 coroutines that wait between steps.
//
//   Engine::Routine Blink(Light* light) {
//     for (;;) {
//       light->SetEnabled(!light->enabled());
//       co_await Engine::WaitForSeconds(0.5f);
//     }
//   }
//   behaviour->StartCoroutine(Blink(light));
//
// A routine runs at once up to its first wait. Waits resume in the frame's
// routine phase (after Update) no earlier than the next frame; the
// end-of-frame wait resumes after drawing of the current frame. A routine may
// await another routine, which then runs as its child. Routines stop when
// their behaviour's object is destroyed or deactivated.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace Engine {

class Behaviour;
using RoutineHandle = uint64_t;  // 0 is "no routine"

namespace RoutineDetail {
struct RootState;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineDetail::RootState* root = nullptr;
    std::coroutine_handle<> continuation;

    // Frames come from blocks that ended routines gave back, so a routine
    // started every few frames (a spawned enemy waking) allocates nothing
    // once as many have run at once.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    handle_.promise().root = parent.promise().root;
    handle_.promise().continuation = parent;
    return handle_;
  }
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class WaitKind { NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until, While };

// One awaitable for every kind of wait.
struct Wait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

inline Wait WaitForNextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline Wait WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline Wait WaitForSeconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline Wait WaitForSecondsRealtime(double seconds) { return {WaitKind::SecondsRealtime, seconds, {}}; }
inline Wait WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
inline Wait WaitWhile(std::function<bool()> condition) { return {WaitKind::While, 0, std::move(condition)}; }

// The scheduler, driven by the frame loop.
namespace Routines {
RoutineHandle Start(Behaviour* owner, Routine routine);
void Stop(RoutineHandle handle);
void StopAll(const Behaviour* owner);
bool IsRunning(RoutineHandle handle);
int RunningCount();
enum class Phase { Normal, EndOfFrame };
void RunPhase(Phase phase);
// Drops every routine (between tests, or when the world is reset).
void Clear();
}  // namespace Routines

}  // namespace Engine
