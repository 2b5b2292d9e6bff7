#pragma once
// Pool records and the playback core shared by the tween sources; not part
// of the game-facing contract.
#include "platform/tween/tween.h"

#include <variant>
#include <vector>

namespace Tween::detail {

// Tweens driven by a getter and setter. `readsStart`: the start is read when
// playback starts (To); otherwise it was given. `fixedEnd`: the end was read
// at creation (From), so relative does not apply.
template <Tweenable T>
struct ValueCore {
  Getter<T> get;
  Setter<T> set;
  T start{}, end{}, change{};
  bool readsStart = true;
  bool fixedEnd = false;
};

struct PathCore {
  Getter<Engine::Vector3> get;
  Setter<Engine::Vector3> set;
  Engine::SmallFunction<void(Engine::Quaternion)> lookAlong;
  std::vector<Engine::Vector3> waypoints;  // as given (offsets when relative)
  // Sized at creation and filled at start, so starting does not allocate.
  std::vector<Engine::Vector3> points;  // start, then the resolved waypoints
  std::vector<float> lengths;           // arc length at each sample along the curve
};

struct JumpCore {
  Getter<Engine::Vector3> get;
  Setter<Engine::Vector3> set;
  Engine::Vector3 start, end;
  float power = 0;
  int jumps = 1;
};

struct ShakeCore {
  Getter<Engine::Vector3> get;
  Setter<Engine::Vector3> set;
  Engine::Vector3 start, strength;
  float randomness = 90;
  bool fadeOut = true;
  std::vector<Engine::Vector3> keys;  // offsets, first and last zero; sized at creation
};

struct Child {
  uint32_t slot;
  double start;  // in the sequence's loop, the child's delay included
};

struct SequenceCore {
  std::vector<Child> children;  // by start time, ties in the order added
  double playhead = -1;         // sequence time last rendered; -1 is before everything
  double lastInsert = 0;        // where Join places the next tween
};

using Core = std::variant<std::monostate, ValueCore<float>, ValueCore<int>, ValueCore<Engine::Vector2>,
                          ValueCore<Engine::Vector3>, ValueCore<Engine::Quaternion>, ValueCore<Engine::Color>,
                          PathCore, JumpCore, ShakeCore, SequenceCore>;

struct Record {
  uint32_t slot = kNoSlot;
  uint32_t generation = 0;
  bool alive = false;
  uint64_t serial = 0;         // creation order, so bulk calls skip tweens their callbacks create
  uint32_t parent = kNoSlot;   // owning sequence

  Ease ease = Ease::OutQuad;
  float delay = 0;
  double duration = 0;  // one loop
  int loops = 1;       // negative: forever
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Normal;
  bool independent = false;
  bool autoKill = true;
  bool relative = false;
  const void* target = nullptr;
  int tag = 0;
  Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

  double pos = 0;           // seconds played, loops included
  double delayElapsed = 0;
  int loopsDone = 0;
  uint32_t stamp = 0;       // bumped by control calls so a running update can tell it was overtaken
  bool started = false;     // start values read
  bool reached = false;     // root: delay over; nested: the sequence playhead is at or past it
  bool playing = true;
  bool complete = false;

  Core core;
};

// --- pool ---
Record& At(uint32_t slot);
Record* Find(Id id);  // the live record of a handle, or null
// A fresh record at defaults. Listed records are driven by Update; nested
// ones (sequence callbacks) are not.
Record& Acquire(bool listed);
// A listed record for a new tween of `duration` seconds.
Record& NewTween(float duration);
// Returns the slot once no callback is running anywhere, so a callback never
// outlives the record it runs from.
void Release(Record& r);
// Key storage of a recycled shake, empty but with room, so that a new shake
// (a camera shaken every few seconds) does not allocate once one has ended.
std::vector<Engine::Vector3> TakeShakeKeys();
// The same for the child list of a sequence (a pulse built anew each second).
std::vector<Child> TakeSequenceChildren();
inline Id IdOf(const Record& r) { return {r.slot, r.generation}; }
inline bool IsRoot(const Record& r) { return r.parent == kNoSlot; }

// Entry points that may fire callbacks hold one of these.
class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

// --- values (values.cpp) ---
// Reads start values (and, for shakes, rolls the keys).
void BeginCore(Record& r);
// Sets the value of a non-sequence core. multiplier: how many of its own
// changes incremental loops have added; backwards: played in reverse.
void RenderCore(Record& r, float eased, float raw, int multiplier, bool backwards);
void SizeShake(ShakeCore& core, float duration, int vibrato);
void SizePath(PathCore& core);

// --- playback (playback.cpp) ---
// What a running update holds on to: the root it came from, as it was.
struct Guard {
  Record* root;
  uint32_t generation;
  uint32_t stamp;
  bool Intact() const { return root->alive && root->generation == generation && root->stamp == stamp; }
};
inline Guard GuardOf(Record& root) { return {&root, root.generation, root.stamp}; }

int EffectiveLoops(const Record& r);  // negative: forever
double Total(const Record& r);        // infinity when looping forever
// One update of a root tween.
void Step(Record& r, double dt);
// Moves the playhead to `to`. fire: playing forwards with callbacks;
// otherwise it renders silently. inc: the owning sequences' incremental
// loops. False once the guard no longer holds.
bool Move(Record& r, const Guard& g, double to, bool fire, int inc);
// Plays forwards to the end (the end of the current loop when looping forever).
void Finish(Record& r);
void Rewind(Record& r, int inc);
void KillRecord(Record& r);

}  // namespace Tween::detail
