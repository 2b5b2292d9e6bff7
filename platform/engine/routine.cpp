/*
 * Runs coroutines in steps across frames. Start takes over a coroutine's frame, ties it to a
 * RootState and runs it to its first wait. Wait::await_suspend records in that state what is
 * awaited and which coroutine to resume, and RunPhase later resumes the states that IsDue accepts.
 * While phaseDepth is above zero, Compact leaves ended entries in the list, so code further up the
 * stack can go on using it. The scheduler is one static object without locks, whereas frame blocks
 * are pooled per thread.
 */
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
// Routine frames by size, in steps of kFrameStep bytes; larger frames go to
// the heap each time. Freed frames wait in their size's list for the next
// routine of that size.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;

struct FramePool {
  std::vector<void*> free[kFrameClasses];
  ~FramePool() {
    for (auto& list : free)
      for (void* frame : list) ::operator delete(frame);
  }
};
FramePool& Frames() {
  thread_local FramePool pool;
  return pool;
}
// Rounds up: 1 to 64 bytes give class 1, 65 give class 2. The largest pooled size is 1984 bytes
// (class 31); 1985 give 32, which goes to the heap.
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

struct Scheduler {
  // Held by pointer, so a state keeps its address when the list grows; promises point to it
  // through root.
  std::vector<std::unique_ptr<RootState>> states;
  std::vector<std::unique_ptr<RootState>> spare;  // of finished routines, for the next ones
  RoutineHandle nextId = 1;
  uint64_t phaseTick = 1;
  int phaseDepth = 0;
};
Scheduler& S() {
  static Scheduler s;
  return s;
}

// Destroying the root's frame also destroys a child Routine held in it, and so that child's frame.
// The routine must be suspended here.
void Finish(RootState& state) {
  if (state.root) state.root.destroy();
  state.root = {};
  state.resumeAt = {};
  state.finished = true;
}

// Runs the routine up to its next wait (or its end).
void Resume(RootState& state) {
  // While this is set, Stop and StopAll only mark the state, because a coroutine must not be
  // destroyed while it executes. A child that ends passes control straight to its parent, so
  // resume() returns at the next wait or at the root's end.
  state.running = true;
  state.resumeAt.resume();
  state.running = false;
  if (state.stopped || state.root.done()) Finish(state);
}

bool IsDue(const RootState& s, Routines::Phase phase) {
  // RunPhase raises phaseTick before it asks, so a wait begun at tick 5 is due in a pass with tick
  // 6.
  if (phase == Routines::Phase::EndOfFrame) return s.wait.kind == WaitKind::EndOfFrame && s.tick < S().phaseTick;
  // A wait begun in frame 10 is due from frame 11 on, even a wait of zero seconds.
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

// Finished routines leave the list; their states are kept for reuse.
void DropFinished() {
  auto& states = S().states;
  size_t kept = 0;
  for (auto& state : states) {
    if (state->finished)
      S().spare.push_back(std::move(state));
    else
      states[kept++] = std::move(state);
  }
  states.resize(kept);
}

void Compact() {
  if (S().phaseDepth == 0) DropFinished();
}

std::unique_ptr<RootState> NewState() {
  if (S().spare.empty()) return std::make_unique<RootState>();
  std::unique_ptr<RootState> state = std::move(S().spare.back());
  S().spare.pop_back();
  *state = RootState{};
  return state;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (c >= kFrameClasses) return ::operator new(size);
  auto& list = Frames().free[c];
  // Allocates the full class size, 128 bytes for a 100-byte frame, so that the block fits any
  // later frame of its class.
  if (list.empty()) return ::operator new(c * kFrameStep);
  void* frame = list.back();
  list.pop_back();
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  if (c >= kFrameClasses) return ::operator delete(frame);
  auto& list = Frames().free[c];
  try {
    list.push_back(frame);
  } catch (...) {
    ::operator delete(frame);
  }
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
  // The flag sits on the shared root state, so an exception in a child ends the whole routine once
  // control is back in Resume.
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

// Moves the wait out of the coroutine's frame into the root state, where IsDue reads it. The
// deadline must use the same clock as IsDue: 0.5 seconds begun at 12.0 give 12.5.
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
  // From here the scheduler owns the frame, and routine's destructor has nothing left to destroy.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  std::unique_ptr<RootState> state = NewState();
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

// An unknown or already finished handle does nothing, and 0 matches no entry since ids start at 1.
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

// A routine that was stopped while executing already counts as not running, though its frame still
// exists.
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
    // The reference outlives growth of the list when the resumed routine starts others.
    RootState& s = *sched.states[i];
    if (s.finished || s.running || !IsDue(s, phase)) continue;
    Resume(s);
  }
  --sched.phaseDepth;
  Compact();
}

// An executing routine is passed over, since its frame is still in use.
void Clear() {
  for (auto& s : S().states)
    if (!s->finished && !s->running) Finish(*s);
  DropFinished();
}

}  // namespace Routines
}  // namespace Engine
