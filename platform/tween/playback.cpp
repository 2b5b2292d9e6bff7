// Moving playheads: loops, sequences and the callbacks on the way.
//
// Every step that runs game code (a callback) is followed by a guard check:
// when the callback killed, restarted, completed or moved the root being
// updated, the update stops there instead of rendering over what it did.
#include "platform/tween/internal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tween::detail {

namespace {
// Playheads are sums of float deltas, so one within this of a boundary counts
// as on it; that is what lets a 1 s tween at 60 fps end on frame 60.
double Slack(double t) { return std::min(1e-4, 1e-6 * std::max(1.0, t)); }

bool Finished(const Record& r) {
  int loops = EffectiveLoops(r);
  return loops >= 0 && r.loopsDone >= loops;
}

// How many of its own changes one full play adds: what an incremental loop
// of the owning sequence repeats.
int NetChanges(const Record& r) {
  switch (r.loopType) {
    case LoopType::Restart: return 1;
    case LoopType::Yoyo: return EffectiveLoops(r) % 2;
    case LoopType::Incremental: return EffectiveLoops(r);
  }
  return 1;
}

int Multiplier(const Record& r, int loop, int inc) {
  return inc * NetChanges(r) + (r.loopType == LoopType::Incremental ? loop : 0);
}

bool Backwards(const Record& r, int loop) { return r.loopType == LoopType::Yoyo && (loop & 1) != 0; }

// Loops completed with the playhead at p.
int LoopAt(const Record& r, double p) {
  if (r.duration <= 0) return 1;
  double n = std::floor((p + Slack(p)) / r.duration);
  int loops = EffectiveLoops(r);
  return loops < 0 ? int(n) : int(std::min(n, double(loops)));
}

double Snap(const Record& r, double to) {
  double total = Total(r);
  if (to >= total - Slack(total)) return total;
  return std::max(to, 0.0);
}

// Runs a callback moved out of its record, so the callback may replace it,
// or kill the tween, while it runs.
bool Fire(Record& r, Callback Record::*event, const Guard& g) {
  if (r.*event) {
    Callback cb = std::move(r.*event);
    r.*event = nullptr;
    uint32_t generation = r.generation;
    cb();
    if (!(r.*event) && r.generation == generation) r.*event = std::move(cb);
  }
  return g.Intact();
}

bool Start(Record& r, const Guard& g) {
  if (r.started) return true;
  r.started = true;
  BeginCore(r);
  return Fire(r, &Record::onStart, g);
}

void RewindChildren(SequenceCore& s, int m) {
  for (auto it = s.children.rbegin(); it != s.children.rend(); ++it) {
    Record& child = At(it->slot);
    if (child.reached) Rewind(child, m);
  }
  s.playhead = -1;
}

// A forward loop of a sequence starts from before everything, so callbacks
// and nested tweens play again.
void BeginLoop(Record& r, int loop, int inc) {
  auto* seq = std::get_if<SequenceCore>(&r.core);
  if (seq && !Backwards(r, loop)) RewindChildren(*seq, Multiplier(r, loop, inc));
}

// Puts a nested tween where the sequence playhead `at` says; it starts
// playing only once the playhead reaches its start.
bool Place(Record& child, const Guard& g, double at, double start, bool fire, int m) {
  double local = at - start;
  if (local < -Slack(start)) {
    if (child.reached) Rewind(child, m);
    return true;
  }
  local = Snap(child, local);
  if (child.reached && local == child.pos) return true;
  child.reached = true;
  return Move(child, g, local, fire, m);
}

// Forwards, children in start order so later ones read what earlier ones
// left; backwards, in reverse. Callbacks fire only forwards by themselves:
// moving back moves every nested playhead back, which renders silently.
bool RenderSequence(SequenceCore& s, const Guard& g, double at, bool fire, int m) {
  bool forward = at >= s.playhead;
  size_t n = s.children.size();
  for (size_t k = 0; k < n; ++k) {
    Child c = s.children[forward ? k : n - 1 - k];
    if (!Place(At(c.slot), g, at, c.start, fire, m)) return false;
  }
  s.playhead = at;
  return true;
}

bool RenderLoop(Record& r, const Guard& g, int loop, double local, bool fire, int inc) {
  double d = r.duration;
  double t = std::clamp(local, 0.0, d);
  bool back = Backwards(r, loop);
  if (back) t = d - t;
  float raw = d > 0 ? float(t / d) : 1.0f;
  float eased = Evaluate(r.ease, raw);
  int m = Multiplier(r, loop, inc);
  if (auto* seq = std::get_if<SequenceCore>(&r.core)) {
    double at = r.ease == Ease::Linear ? t : std::clamp(double(eased) * d, 0.0, d);
    return RenderSequence(*seq, g, at, fire, m);
  }
  RenderCore(r, eased, raw, m, back);
  return true;
}

// finish: complete on arrival even if loops remain (Complete on endless loops).
bool PlayForward(Record& r, const Guard& g, double to, int inc, bool finish) {
  int target = LoopAt(r, to);
  auto ended = [&] { return Finished(r) || (finish && r.loopsDone >= target); };
  while (r.loopsDone < target) {
    if (!RenderLoop(r, g, r.loopsDone, r.duration, true, inc)) return false;
    ++r.loopsDone;
    r.pos = r.loopsDone * r.duration;
    if (!Fire(r, &Record::onStepComplete, g)) return false;
    if (!ended()) BeginLoop(r, r.loopsDone, inc);
  }
  if (!ended() && !RenderLoop(r, g, r.loopsDone, to - r.loopsDone * r.duration, true, inc)) return false;
  r.pos = to;
  if (!Fire(r, &Record::onUpdate, g)) return false;
  if (!ended()) return true;
  r.complete = true;
  if (!Fire(r, &Record::onComplete, g)) return false;
  if (r.autoKill && IsRoot(r)) KillRecord(r);
  return g.Intact();
}

bool JumpTo(Record& r, const Guard& g, double to, int inc) {
  int loops = EffectiveLoops(r);
  int loop = LoopAt(r, to);
  bool end = loops >= 0 && loop >= loops;
  int shown = end ? loops - 1 : loop;
  // Changing loops re-renders a sequence from its start, as incremental
  // loops move every nested value.
  auto* seq = std::get_if<SequenceCore>(&r.core);
  if (seq && loop != r.loopsDone) RewindChildren(*seq, Multiplier(r, shown, inc));
  double local = end ? r.duration : to - loop * r.duration;
  if (!RenderLoop(r, g, shown, local, false, inc)) return false;
  r.pos = to;
  r.loopsDone = loop;
  r.complete = end;
  return true;
}
}  // namespace

int EffectiveLoops(const Record& r) { return r.duration <= 0 ? 1 : r.loops; }

double Total(const Record& r) {
  int loops = EffectiveLoops(r);
  return loops < 0 ? std::numeric_limits<double>::infinity() : r.duration * loops;
}

bool Move(Record& r, const Guard& g, double to, bool fire, int inc) {
  if (!Start(r, g)) return false;
  to = Snap(r, to);
  if (fire && to >= r.pos) return PlayForward(r, g, to, inc, false);
  return JumpTo(r, g, to, inc);
}

void Step(Record& r, double dt) {
  Guard g = GuardOf(r);
  if (!r.reached) {
    r.delayElapsed += dt;
    if (r.delayElapsed < r.delay - Slack(r.delay)) return;
    dt = std::max(0.0, r.delayElapsed - r.delay);
    r.reached = true;
  } else if (dt <= 0.0 && r.started) {
    return;
  }
  Move(r, g, r.pos + dt, true, 0);
}

void Finish(Record& r) {
  ++r.stamp;
  Guard g = GuardOf(r);
  r.reached = true;
  if (!Start(r, g)) return;
  double to = EffectiveLoops(r) >= 0 ? Total(r) : (r.loopsDone + 1) * r.duration;
  PlayForward(r, g, to, 0, true);
}

void Rewind(Record& r, int inc) {
  if (r.started) {
    if (auto* seq = std::get_if<SequenceCore>(&r.core))
      RewindChildren(*seq, Multiplier(r, 0, inc));
    else
      RenderCore(r, 0.0f, 0.0f, Multiplier(r, 0, inc), false);
  }
  r.pos = 0;
  r.loopsDone = 0;
  r.complete = false;
  r.reached = false;
}

void KillRecord(Record& r) {
  if (!r.alive) return;
  // Dead first, so handles already read inactive inside OnKill.
  r.alive = false;
  ++r.generation;
  if (auto* seq = std::get_if<SequenceCore>(&r.core))
    for (const Child& c : seq->children) KillRecord(At(c.slot));
  Callback onKill = std::move(r.onKill);
  r.onKill = nullptr;
  if (onKill) onKill();
  Release(r);
}

}  // namespace Tween::detail
