// Handle operations, sequence building and the non-value tween makers.
#include "platform/engine/log.h"
#include "platform/tween/internal.h"

#include <algorithm>
#include <string>

namespace Tween::detail {

namespace {
void Warn(const std::string& what) { Engine::Log::Warning("Tween: " + what); }

// The live record of a call that only tweens outside a sequence may take:
// a nested tween is driven, and was placed, by its sequence.
Record* Unnested(Id id, const char* call, const char* instead) {
  // An id whose tween is gone gives null without a warning, so late calls on finished tweens are
  // quietly ignored.
  Record* r = Find(id);
  if (r && !IsRoot(*r)) {
    Warn(std::string(call) + " on a nested tween ignored; " + instead);
    return nullptr;
  }
  return r;
}
// Controllable guards the playback calls. Retimable guards delay and loops, which Place has
// already worked into the child's start and the sequence's length.
Record* Controllable(Id id, const char* call) { return Unnested(id, call, "control its sequence"); }
Record* Retimable(Id id, const char* call) { return Unnested(id, call, "set it before adding the tween"); }

// Climbs through nested sequences to the outermost one, whose flags say whether anything inside it
// plays.
const Record& RootOf(const Record& r) { return IsRoot(r) ? r : RootOf(At(r.parent)); }

// The sequence's core if it may still be changed, otherwise null. A vanished id gives no warning.
SequenceCore* Building(Id id) {
  Record* s = Find(id);
  if (!s) return nullptr;
  auto* seq = std::get_if<SequenceCore>(&s->core);
  if (!seq) {
    Warn("sequence call on a tween that is not a sequence ignored");
    return nullptr;
  }
  if (s->started || !IsRoot(*s)) {
    Warn("a sequence can only be built before it starts and while not nested");
    return nullptr;
  }
  return seq;
}

Record* Addable(Id sequence, Id tween) {
  Record* t = Find(tween);
  if (!t) {
    Warn("adding an inactive tween to a sequence ignored");
    return nullptr;
  }
  // Comparing slots keeps a sequence from being added to itself. As both sides must be roots, a
  // sequence cannot end up inside one of its own children either.
  if (t->slot == sequence.slot || !IsRoot(*t) || t->started) {
    Warn("only a fresh tween that is not nested can be added to a sequence");
    return nullptr;
  }
  // The sequence's length is computed from the child's total time, which needs a finite loop
  // count.
  if (t->loops < 0) {
    Warn("endless loops cannot be nested; playing once");
    t->loops = 1;
  }
  return t;
}

// Moves everything later by the same amount, so order and gaps between children stay. Callers pass
// 0 or more.
void Shift(SequenceCore& seq, Record& s, double by) {
  for (Child& c : seq.children) c.start += by;
  seq.lastInsert += by;
  s.duration += by;
}

// Adds `t` at `at` in the sequence; front: before children sharing its start.
void Place(SequenceCore& seq, Record& s, Record& t, double at, bool front) {
  // From here on the child's delay lives in its start time. Appending a one-loop tween with delay
  // 0.5 and duration 1 to a sequence of length 2 gives start 2.5 and length 3.5.
  t.parent = s.slot;
  t.delayElapsed = 0;
  Child c{t.slot, at + t.delay};
  // Children stay sorted by start. upper_bound goes past equal starts, so tweens placed at the
  // same time keep the order they were added in.
  auto where = front ? seq.children.begin()
                     : std::upper_bound(seq.children.begin(), seq.children.end(), c.start,
                                        [](double start, const Child& x) { return start < x.start; });
  seq.children.insert(where, c);
  // The requested time without the delay, so a Join lines up with that time and not with the
  // delayed start.
  seq.lastInsert = at;
  s.duration = std::max(s.duration, c.start + Total(t));
}

template <class F>
void Build(Id sequence, Id tween, F placeAt) {
  // The sequence is checked first: if it cannot be built, one warning is given and the tween is
  // left untouched, still on its own.
  SequenceCore* seq = Building(sequence);
  Record* t = seq ? Addable(sequence, tween) : nullptr;
  if (t) placeAt(*seq, *Find(sequence), *t);
}
}  // namespace

void SetEase(Id id, Ease ease) {
  // Unlike delay and loops, the ease may also be changed on a nested or running tween.
  if (Record* r = Find(id)) r->ease = ease;
}
void SetDelay(Id id, float seconds) {
  // Negative delays become 0.
  if (Record* r = Retimable(id, "SetDelay")) r->delay = std::max(0.0f, seconds);
}
void SetLoops(Id id, int count, LoopType type) {
  Record* r = Retimable(id, "SetLoops");
  if (!r) return;
  // Any negative count means endless and is stored as -1; a count of 0 plays once.
  r->loops = count < 0 ? -1 : std::max(1, count);
  r->loopType = type;
}
void SetUpdate(Id id, UpdateType type, bool independentOfTimeScale) {
  if (Record* r = Find(id)) {
    r->updateType = type;
    r->independent = independentOfTimeScale;
  }
}
void SetIndependent(Id id, bool independentOfTimeScale) {
  if (Record* r = Find(id)) r->independent = independentOfTimeScale;
}
void SetTarget(Id id, const void* target) {
  if (Record* r = Find(id)) r->target = target;
}
void SetId(Id id, int tag) {
  if (Record* r = Find(id)) r->tag = tag;
}
void SetAutoKill(Id id, bool autoKill) {
  if (Record* r = Find(id)) r->autoKill = autoKill;
}
void SetRelative(Id id, bool relative) {
  if (Record* r = Find(id)) r->relative = relative;
}

void SetCallback(Id id, Event event, Callback callback) {
  // Each event holds one callback, so a later call replaces the earlier one.
  Record* r = Find(id);
  if (!r) return;
  switch (event) {
    case Event::Start: r->onStart = std::move(callback); break;
    case Event::Update: r->onUpdate = std::move(callback); break;
    case Event::StepComplete: r->onStepComplete = std::move(callback); break;
    case Event::Complete: r->onComplete = std::move(callback); break;
    case Event::Kill: r->onKill = std::move(callback); break;
  }
}

void Kill(Id id, bool complete) {
  Record* r = Controllable(id, "Kill");
  if (!r) return;
  DispatchScope scope;
  // A tween already complete is not finished a second time, only killed.
  if (complete && !r->complete) Finish(*r);
  KillRecord(*r);
}

void Pause(Id id) {
  // The position is untouched, so Play goes on from the same place.
  if (Record* r = Controllable(id, "Pause")) r->playing = false;
}

void Play(Id id) {
  if (Record* r = Controllable(id, "Play")) r->playing = true;
}

void Restart(Id id, bool includeDelay) {
  Record* r = Controllable(id, "Restart");
  if (!r) return;
  DispatchScope scope;  // setters run while rewinding
  ++r->stamp;
  Rewind(*r, 0);
  r->playing = true;
  // Without the delay, a tween with delay 1.5 gets `delayElapsed` 1.5 and counts as past it; with
  // the delay it starts from 0 and waits again.
  r->reached = !includeDelay;
  r->delayElapsed = includeDelay ? 0.0 : r->delay;
}

void Complete(Id id) {
  Record* r = Controllable(id, "Complete");
  if (!r || r->complete) return;
  DispatchScope scope;
  Finish(*r);
}

void Goto(Id id, float seconds, bool andPlay) {
  Record* r = Controllable(id, "Goto");
  if (!r) return;
  DispatchScope scope;
  ++r->stamp;
  // Taken after the stamp has risen; keep this order.
  Guard g = GuardOf(*r);
  // Jumping to a time skips whatever is left of the delay.
  r->reached = true;
  if (!Move(*r, g, seconds, false, 0)) return;
  // At the end it waits for its next playing update to complete, so Goto
  // itself stays free of callbacks.
  r->complete = false;
  r->playing = andPlay;
}

bool IsActive(Id id) { return Find(id) != nullptr; }

bool IsPlaying(Id id) {
  const Record* r = Find(id);
  if (!r) return false;
  // A nested tween answers for its outermost sequence: true while that plays, even if its own part
  // is over or still to come.
  const Record& root = RootOf(*r);
  return root.playing && !root.complete;
}

float Elapsed(Id id, bool includeLoops) {
  const Record* r = Find(id);
  if (!r) return 0.0f;
  if (includeLoops) return float(r->pos);
  int loops = EffectiveLoops(*r);
  // With duration 2 and 3 loops, position 5 has 2 loops done and gives 5 - 4 = 1. At the end,
  // position 6 has 3 done; the cap at 2 gives 6 - 4 = 2, the full duration instead of 0. Endless
  // tweens need no cap.
  int loop = loops >= 0 ? std::min(r->loopsDone, loops - 1) : r->loopsDone;
  return float(r->pos - loop * r->duration);
}

float Duration(Id id, bool includeLoops) {
  const Record* r = Find(id);
  if (!r) return 0.0f;
  return float(includeLoops ? Total(*r) : r->duration);
}

void Append(Id sequence, Id tween) {
  // The sequence's length includes intervals, so the tween starts after a trailing pause.
  Build(sequence, tween, [](SequenceCore& seq, Record& s, Record& t) { Place(seq, s, t, s.duration, false); });
}

void Prepend(Id sequence, Id tween) {
  Build(sequence, tween, [](SequenceCore& seq, Record& s, Record& t) {
    // Room is made first: a one-loop tween with delay 0.5 and duration 1 moves the others by 1.5
    // and then starts at 0.5 itself. A following Join goes to time 0.
    Shift(seq, s, t.delay + Total(t));
    Place(seq, s, t, 0.0, true);
  });
}

void Insert(Id sequence, float atSeconds, Id tween) {
  // A time past the end is allowed and leaves a gap: at 5 in a sequence of length 2, the new
  // length is 5 plus the tween's delay and total time.
  double at = std::max(0.0f, atSeconds);
  Build(sequence, tween, [at](SequenceCore& seq, Record& s, Record& t) { Place(seq, s, t, at, false); });
}

void Join(Id sequence, Id tween) {
  // Starts with the tween or callback placed last, wherever that was. Appending an interval in
  // between does not change this.
  Build(sequence, tween,
        [](SequenceCore& seq, Record& s, Record& t) { Place(seq, s, t, seq.lastInsert, false); });
}

void AppendInterval(Id sequence, float seconds) {
  // A pause is only extra length, with no child behind it.
  if (Building(sequence)) Find(sequence)->duration += std::max(0.0f, seconds);
}

void PrependInterval(Id sequence, float seconds) {
  if (SequenceCore* seq = Building(sequence)) Shift(*seq, *Find(sequence), std::max(0.0f, seconds));
}

void InsertCallback(Id sequence, float atSeconds, Callback callback) {
  SequenceCore* seq = Building(sequence);
  if (!seq) return;
  Record& c = Acquire(false);
  // The callback rides on a tween of its own, placed like any child, so callbacks at equal times
  // keep the order they were added in.
  c.onStepComplete = std::move(callback);
  Place(*seq, *Find(sequence), c, std::max(0.0f, atSeconds), false);
}

float SequenceDuration(Id sequence) {
  const Record* s = Find(sequence);
  // 0 for a vanished id and for a tween that is not a sequence.
  return s && std::holds_alternative<SequenceCore>(s->core) ? float(s->duration) : 0.0f;
}

}  // namespace Tween::detail

namespace Tween {

using namespace detail;

Handle Path(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, std::vector<Engine::Vector3> waypoints,
            float duration, Engine::SmallFunction<void(Engine::Quaternion)> lookAlong) {
  Record& r = NewTween(duration);
  PathCore core;
  core.get = std::move(get);
  core.set = std::move(set);
  core.lookAlong = std::move(lookAlong);
  core.waypoints = std::move(waypoints);
  // The waypoints must be in the core before it is sized.
  SizePath(core);
  r.core = std::move(core);
  return Handle(IdOf(r));
}

Handle Jump(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, Engine::Vector3 end, float power, int jumps,
            float duration) {
  Record& r = NewTween(duration);
  JumpCore core;
  core.get = std::move(get);
  core.set = std::move(set);
  core.end = end;
  core.power = power;
  // At least one jump, also for 0 or negative counts.
  core.jumps = std::max(1, jumps);
  r.core = std::move(core);
  return Handle(IdOf(r));
}

Handle Shake(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, float duration, Engine::Vector3 strength,
             int vibrato, float randomness, bool fadeOut) {
  Record& r = NewTween(duration);
  ShakeCore core;
  core.get = std::move(get);
  core.set = std::move(set);
  core.strength = strength;
  core.randomness = std::clamp(randomness, 0.0f, 180.0f);
  core.fadeOut = fadeOut;
  core.keys = TakeShakeKeys();
  // Sized last, once the key storage is in the core.
  SizeShake(core, duration, vibrato);
  r.core = std::move(core);
  return Handle(IdOf(r));
}

Handle Shake(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, float duration, float strength, int vibrato,
             float randomness, bool fadeOut) {
  return Shake(std::move(get), std::move(set), duration, Engine::Vector3{strength, strength, strength}, vibrato,
               randomness, fadeOut);
}

Handle DelayedCall(float seconds, Callback callback) {
  Record& r = NewTween(seconds);
  // Stored as the step callback, so setting Event::Complete on the handle leaves it in place,
  // while setting Event::StepComplete replaces it.
  r.onStepComplete = std::move(callback);
  return Handle(IdOf(r));
}

Sequence NewSequence() {
  // The length starts at 0 and grows as tweens and intervals are added.
  Record& r = NewTween(0.0f);
  r.core = SequenceCore{};
  std::get<SequenceCore>(r.core).children = TakeSequenceChildren();
  r.ease = Ease::Linear;
  return Sequence(IdOf(r));
}

}  // namespace Tween
