#pragma once
// Tweens: values that move over time, sequences of them and delayed calls.
//
// Everything is driven by Tween::Update, which the frame loop calls once per
// frame for Normal (after the frame's Update calls), once for Late and once
// per fixed step for Fixed. A tween is known to the game only through a
// Handle (slot + generation): once the tween has been killed, or completed
// and auto-killed, the handle reads inactive and every operation on it is a
// no-op, so owners may keep handles in fields and kill them on reset without
// checking.
//
// Timing rules the game relies on:
//   - A tween created at any time (also inside a tween callback) starts
//     advancing with the next Tween::Update call of its update type.
//   - A tween reads its start value when it starts playing: on its first
//     update after the delay (nested tweens: when the sequence reaches them).
//     From tweens are the exception, see From.
//   - A 1 s tween at 60 fps completes on the 60th update with the exact end
//     value: time is summed in double and ends within a micro-slack.
//   - Within one update a tween fires, in this order: OnStart (once, when it
//     reads its start values), OnStepComplete (each loop that ended), OnUpdate,
//     OnComplete, then OnKill if that auto-killed it. Callbacks may create, kill, pause or complete any tween,
//     themselves included; a tween whose own callback restarted, completed,
//     moved or killed it stops processing that update.
//   - Once started, running tweens allocate nothing per frame.
#include "platform/engine/math.h"
#include "platform/engine/small_function.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,      // overshoot constant 1.70158
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in [0, 1] (clamped). Back and Elastic leave [0, 1]
// in between; every ease maps 0 to 0 and 1 to 1 exactly.
float Evaluate(Ease ease, float t);

enum class LoopType {
  Restart,      // every loop plays from the start again
  Yoyo,         // odd loops play backwards
  Incremental,  // every loop continues from where the previous one ended
};

enum class UpdateType { Normal, Late, Fixed };

// Closures of a few references stay inside the tween's record, so making
// tweens and delayed calls allocates nothing.
using Callback = Engine::SmallFunction<void()>;

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Engine::Vector2> ||
                    std::same_as<T, Engine::Vector3> || std::same_as<T, Engine::Quaternion> ||
                    std::same_as<T, Engine::Color>;

namespace detail {
inline constexpr uint32_t kNoSlot = 0xffffffffu;
struct Id {
  uint32_t slot = kNoSlot;
  uint32_t generation = 0;
};
enum class Event { Start, Update, StepComplete, Complete, Kill };

void SetEase(Id id, Ease ease);
void SetDelay(Id id, float seconds);
void SetLoops(Id id, int count, LoopType type);
void SetUpdate(Id id, UpdateType type, bool independentOfTimeScale);
void SetIndependent(Id id, bool independentOfTimeScale);
void SetTarget(Id id, const void* target);
void SetId(Id id, int tag);
void SetAutoKill(Id id, bool autoKill);
void SetRelative(Id id, bool relative);
void SetCallback(Id id, Event event, Callback callback);

void Kill(Id id, bool complete);
void Pause(Id id);
void Play(Id id);
void Restart(Id id, bool includeDelay);
void Complete(Id id);
void Goto(Id id, float seconds, bool andPlay);
bool IsActive(Id id);
bool IsPlaying(Id id);
float Elapsed(Id id, bool includeLoops);
float Duration(Id id, bool includeLoops);

void Append(Id sequence, Id tween);
void Prepend(Id sequence, Id tween);
void Insert(Id sequence, float atSeconds, Id tween);
void Join(Id sequence, Id tween);
void AppendInterval(Id sequence, float seconds);
void PrependInterval(Id sequence, float seconds);
void InsertCallback(Id sequence, float atSeconds, Callback callback);
float SequenceDuration(Id sequence);
}  // namespace detail

// Settings, control and queries shared by tweens and sequences. Setters
// return the handle itself so they chain on creation.
template <class Self>
class Controls {
 public:
  // Default: OutQuad for tweens, Linear for sequences (so nested timings hold).
  Self& SetEase(Ease ease) { return Set(detail::SetEase, ease); }
  // Seconds before playback starts; ignored with a warning on nested tweens,
  // whose delay already moved them in their sequence.
  Self& SetDelay(float seconds) { return Set(detail::SetDelay, seconds); }
  // count: 1 plays once, -1 (or any negative) loops forever. Loops of a nested
  // tween must be set before it is appended; infinite nested loops become 1.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) { return Set(detail::SetLoops, count, type); }
  // Which Tween::Update drives this tween, and whether it uses the unscaled
  // delta (so it keeps running while the time scale is 0). Nested tweens
  // follow their sequence.
  Self& SetUpdate(UpdateType type, bool independentOfTimeScale = false) {
    return Set(detail::SetUpdate, type, independentOfTimeScale);
  }
  Self& SetUpdate(bool independentOfTimeScale) { return Set(detail::SetIndependent, independentOfTimeScale); }
  // Any object identity, for Tween::Kill/Pause/Play/IsTweening(target).
  Self& SetTarget(const void* target) { return Set(detail::SetTarget, target); }
  // A game-chosen nonzero number, for Tween::KillById (0 means none).
  Self& SetId(int tag) { return Set(detail::SetId, tag); }
  // On (default): the tween is killed when it completes. Off: it stays at its
  // end, active, and can be restarted or moved with Goto.
  Self& SetAutoKill(bool autoKill) { return Set(detail::SetAutoKill, autoKill); }
  // The caller-given end value (To, ToValue, path waypoints, jump end) is an
  // offset from the start value read when the tween starts.
  Self& SetRelative(bool relative = true) { return Set(detail::SetRelative, relative); }

  Self& OnStart(Callback cb) { return On(detail::Event::Start, std::move(cb)); }
  Self& OnUpdate(Callback cb) { return On(detail::Event::Update, std::move(cb)); }
  Self& OnStepComplete(Callback cb) { return On(detail::Event::StepComplete, std::move(cb)); }
  Self& OnComplete(Callback cb) { return On(detail::Event::Complete, std::move(cb)); }
  // Fires whenever the tween dies: killed, or completed with auto-kill.
  Self& OnKill(Callback cb) { return On(detail::Event::Kill, std::move(cb)); }

  // Control works on tweens that are not nested in a sequence (nested ones
  // log a warning; control their sequence instead).
  //
  // complete: first plays to the end (OnComplete fires, see Complete).
  void Kill(bool complete = false) const { detail::Kill(id_, complete); }
  void Pause() const { detail::Pause(id_); }
  void Play() const { detail::Play(id_); }
  // Back to the start values and playing again; start values read before are kept.
  void Restart(bool includeDelay = true) const { detail::Restart(id_, includeDelay); }
  // Plays the rest at once, firing what that playback would fire. Infinite
  // loops complete at the end of the current loop.
  void Complete() const { detail::Complete(id_); }
  // Jumps to `seconds` (loops included, delay skipped) and renders it without
  // callbacks (except OnStart if the start values are read now). Pauses unless
  // andPlay; a tween moved to its end completes on its next playing update.
  void Goto(float seconds, bool andPlay = false) const { detail::Goto(id_, seconds, andPlay); }

  bool IsActive() const { return detail::IsActive(id_); }
  // Active, not paused and not complete. Nested tweens answer for their sequence.
  bool IsPlaying() const { return detail::IsPlaying(id_); }
  // Seconds played, delay excluded.
  float Elapsed(bool includeLoops = true) const { return detail::Elapsed(id_, includeLoops); }
  // Infinity for infinite loops; 0 once inactive.
  float Duration(bool includeLoops = true) const { return detail::Duration(id_, includeLoops); }

 protected:
  Controls() = default;
  explicit Controls(detail::Id id) : id_(id) {}
  detail::Id id_;

 private:
  template <class F, class... A>
  Self& Set(F f, A... a) {
    f(id_, a...);
    return static_cast<Self&>(*this);
  }
  Self& On(detail::Event e, Callback cb) {
    detail::SetCallback(id_, e, std::move(cb));
    return static_cast<Self&>(*this);
  }
};

// A tween, delayed call or sequence as the game stores it. Default-constructed
// handles are inactive.
class Handle : public Controls<Handle> {
 public:
  Handle() = default;
  explicit Handle(detail::Id id) : Controls(id) {}
  detail::Id id() const { return id_; }
};

// Nested tweens are owned by the sequence: killing the sequence kills them.
// A tween can be added only before it has started (right after creating it)
// and only to a sequence that has not started. A nested tween's delay moves
// its start in the sequence. Callbacks of nested tweens and inserted
// callbacks fire while the sequence plays forwards (every loop); the way back
// of a yoyo renders values only.
class Sequence : public Controls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(detail::Id id) : Controls(id) {}
  operator Handle() const { return Handle(id_); }

  Sequence& Append(Handle tween) { return With(detail::Append, tween.id()); }
  // Moves everything already in the sequence later by the tween's length.
  Sequence& Prepend(Handle tween) { return With(detail::Prepend, tween.id()); }
  Sequence& Insert(float atSeconds, Handle tween) { return With(detail::Insert, atSeconds, tween.id()); }
  // Starts together with the tween added last (by Append, Prepend, Insert or Join).
  Sequence& Join(Handle tween) { return With(detail::Join, tween.id()); }
  Sequence& AppendInterval(float seconds) { return With(detail::AppendInterval, seconds); }
  Sequence& PrependInterval(float seconds) { return With(detail::PrependInterval, seconds); }
  Sequence& AppendCallback(Callback cb) { return InsertCallback(detail::SequenceDuration(id_), std::move(cb)); }
  Sequence& InsertCallback(float atSeconds, Callback cb) {
    detail::InsertCallback(id_, atSeconds, std::move(cb));
    return *this;
  }

 private:
  template <class F, class... A>
  Sequence& With(F f, A... a) {
    f(id_, a...);
    return *this;
  }
};

template <Tweenable T>
using Getter = Engine::SmallFunction<T()>;
template <Tweenable T>
using Setter = Engine::SmallFunction<void(T)>;

namespace detail {
template <Tweenable T>
Handle MakeTo(Getter<T> get, Setter<T> set, T end, float duration);
template <Tweenable T>
Handle MakeFrom(Getter<T> get, Setter<T> set, T from, float duration, bool relative);
template <class Get>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<Get&>>;
}  // namespace detail

// Tweens from the getter's value (read at start) to `end`. The value type is
// the getter's return type (a braced end value takes it too); quaternions
// slerp the short way.
template <class Get, class Set, class End = detail::ValueOf<Get>>
  requires Tweenable<detail::ValueOf<Get>>
Handle To(Get&& get, Set&& set, const End& end, float duration) {
  using T = detail::ValueOf<Get>;
  return detail::MakeTo<T>(Getter<T>(std::forward<Get>(get)), Setter<T>(std::forward<Set>(set)), T(end), duration);
}

// Tweens from `from` to the value the getter has now. Reads the current value
// and applies `from` immediately, so nothing shows the end value during a delay.
// relative: `from` is an offset from the current value.
template <class Get, class Set, class Start = detail::ValueOf<Get>>
  requires Tweenable<detail::ValueOf<Get>>
Handle From(Get&& get, Set&& set, const Start& from, float duration, bool relative = false) {
  using T = detail::ValueOf<Get>;
  return detail::MakeFrom<T>(Getter<T>(std::forward<Get>(get)), Setter<T>(std::forward<Set>(set)), T(from),
                             duration, relative);
}

// A value with no getter: onValue receives from..to.
Handle ToValue(float from, float to, float duration, Engine::SmallFunction<void(float)> onValue);

// Rotation through its three Euler angles (degrees) instead of the short way,
// so turns of 360 and more play out.
Handle ToEuler(Getter<Engine::Quaternion> get, Setter<Engine::Quaternion> set, Engine::Vector3 endAngles,
               float duration);

// Only the alpha of a colour. The other channels are read back on each
// update, so a colour tween may run alongside.
Handle ToAlpha(Getter<Engine::Color> get, Setter<Engine::Color> set, float endAlpha, float duration);

// Along a centripetal Catmull-Rom curve from the current value through the
// waypoints (unevenly spaced waypoints give no loops or cusps), at constant
// speed along the curve: the arc length is sampled when the tween starts and
// the ease shapes progress along it, clamped to the path's ends.
// lookAlong, when given, receives the rotation facing the direction of travel.
Handle Path(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, std::vector<Engine::Vector3> waypoints,
            float duration, Engine::SmallFunction<void(Engine::Quaternion)> lookAlong = {});

// `jumps` parabolic arcs of height `power` on Y (on linear time) while the
// position moves to `end` with the ease.
Handle Jump(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, Engine::Vector3 end, float power, int jumps,
            float duration);

// Shakes around the value read at start and lands exactly on it. vibrato:
// direction changes per second; randomness: degrees (0..180) a new direction
// may deviate from the opposite of the previous one; strength per axis (a
// zero axis stays still). The ease shapes progress through the shake. Uses
// Engine::Random when it starts, so a seed replays it.
Handle Shake(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, float duration, Engine::Vector3 strength,
             int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
Handle Shake(Getter<Engine::Vector3> get, Setter<Engine::Vector3> set, float duration, float strength,
             int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// A tween with no value lasting `seconds`; `callback` is its OnStepComplete,
// so SetLoops repeats it.
Handle DelayedCall(float seconds, Callback callback);

Sequence NewSequence();

// Frame driving. Negative deltas count as 0.
void Update(UpdateType type, float scaledDelta, float unscaledDelta);
// Drives the tweens from the engine's frame loop: normal tweens after the
// routines, late ones after LateUpdate, fixed ones each physics step.
void InstallInFrameLoop();

// Target-wide control over tweens not nested in a sequence; each returns how
// many tweens it touched. A null target and the id 0 match nothing. Tweens
// created by callbacks fired during the call are left alone.
int Kill(const void* target, bool complete = false);
int KillById(int tag, bool complete = false);
int KillAll(bool complete = false);
int Pause(const void* target);
int Play(const void* target);
// True while an active, not yet complete tween has this target.
bool IsTweening(const void* target);
int TotalPlaying();

// Grows the pool to hold `count` tweens so creating them later reuses slots.
void Reserve(int count);

}  // namespace Tween
