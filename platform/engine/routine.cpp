#include "platform/engine/routine.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace RoutineDetail {
struct RootState {
  RoutineHandle id = 0;
  const Behaviour* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> resumeAt;  // the innermost routine that waits
  Wait wait;
  int frame = 0;       // frame in which the wait began
  uint64_t tick = 0;   // phase counter when the wait began
  double until = 0;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};
}  // namespace RoutineDetail

using RoutineDetail::RootState;

namespace {
struct Scheduler {
  std::vector<std::unique_ptr<RootState>> states;
  RoutineHandle nextId = 1;
  uint64_t phaseTick = 1;
  int phaseDepth = 0;
};
Scheduler& S() {
  static Scheduler s;
  return s;
}

void Finish(RootState& state) {
  if (state.root) state.root.destroy();
  state.root = {};
  state.resumeAt = {};
  state.finished = true;
}

// Runs the routine up to its next wait (or its end).
void Resume(RootState& state) {
  state.running = true;
  state.resumeAt.resume();
  state.running = false;
  if (state.stopped || state.root.done()) Finish(state);
}

bool IsDue(const RootState& s, Routines::Phase phase) {
  if (phase == Routines::Phase::EndOfFrame) return s.wait.kind == WaitKind::EndOfFrame && s.tick < S().phaseTick;
  if (s.wait.kind == WaitKind::EndOfFrame || Time::frameCount <= s.frame) return false;
  constexpr double slack = 1e-9;  // sums of frame steps land a hair short of whole seconds
  switch (s.wait.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return Time::timeAsDouble + slack >= s.until;
    case WaitKind::SecondsRealtime: return Time::unscaledTimeAsDouble + slack >= s.until;
    case WaitKind::Until: return s.wait.condition();
    case WaitKind::While: return !s.wait.condition();
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void Compact() {
  if (S().phaseDepth == 0) std::erase_if(S().states, [](const auto& s) { return s->finished; });
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
  if (root) root->stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) {
  RootState* state = h.promise().root;
  state->resumeAt = h;
  state->wait = std::move(*this);
  state->frame = Time::frameCount;
  state->tick = S().phaseTick;
  if (state->wait.kind == WaitKind::Seconds) state->until = Time::timeAsDouble + state->wait.seconds;
  if (state->wait.kind == WaitKind::SecondsRealtime) state->until = Time::unscaledTimeAsDouble + state->wait.seconds;
}

namespace Routines {

RoutineHandle Start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto state = std::make_unique<RootState>();
  state->id = S().nextId++;
  state->owner = owner;
  state->root = h;
  state->resumeAt = h;
  h.promise().root = state.get();
  RootState& ref = *state;
  S().states.push_back(std::move(state));
  ++S().phaseDepth;  // the routine may start or stop others while it runs
  Resume(ref);
  --S().phaseDepth;
  RoutineHandle id = ref.id;
  Compact();
  return id;
}

void Stop(RoutineHandle handle) {
  for (auto& s : S().states) {
    if (s->id != handle || s->finished) continue;
    if (s->running)
      s->stopped = true;  // finished once it next suspends
    else
      Finish(*s);
  }
  Compact();
}

void StopAll(const Behaviour* owner) {
  for (auto& s : S().states) {
    if (s->owner != owner || s->finished) continue;
    if (s->running)
      s->stopped = true;
    else
      Finish(*s);
  }
  Compact();
}

bool IsRunning(RoutineHandle handle) {
  for (auto& s : S().states)
    if (s->id == handle) return !s->finished && !s->stopped;
  return false;
}

int RunningCount() {
  int n = 0;
  for (auto& s : S().states) n += !s->finished && !s->stopped;
  return n;
}

void RunPhase(Phase phase) {
  auto& sched = S();
  ++sched.phaseTick;
  ++sched.phaseDepth;
  const size_t count = sched.states.size();  // routines started now wait for the next phase
  for (size_t i = 0; i < count; ++i) {
    RootState& s = *sched.states[i];
    if (s.finished || s.running || !IsDue(s, phase)) continue;
    Resume(s);
  }
  --sched.phaseDepth;
  Compact();
}

void Clear() {
  for (auto& s : S().states)
    if (!s->finished && !s->running) Finish(*s);
  std::erase_if(S().states, [](const auto& s) { return s->finished; });
}

}  // namespace Routines
}  // namespace Engine
