// How each kind of tween reads its start and sets its value.
#include "platform/engine/random.h"
#include "platform/tween/internal.h"

#include <algorithm>
#include <cmath>

namespace Tween::detail {

namespace {
using Engine::Quaternion;
using Engine::Vector3;

// Blends that return exactly a at 0 and b at 1, so tweens land on their values.
template <class T>
T Mix(T a, T b, float t) {
  // The sum can miss b by a rounding error at 1, so b is returned outright. Any t outside 0 to 1
  // extrapolates, which lets an overshooting ease pass the end and come back.
  return t == 1.0f ? b : a + (b - a) * t;
}
// Rounds the distance travelled, not the result: 0 to 10 at 0.26 travels 2.6 and gives 3. As a
// plain overload it is preferred over the template for ints.
int Mix(int a, int b, float t) { return t == 1.0f ? b : a + int(std::lround(float(b - a) * t)); }
Quaternion Mix(Quaternion a, Quaternion b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return Quaternion::SlerpUnclamped(a, b, t);
}

// Relative ends and incremental loops, per value type. Rotations compose in
// the start's own frame.
template <class T>
T Sum(T a, T b) { return a + b; }
Quaternion Sum(Quaternion a, Quaternion b) { return a * b; }
template <class T>
T Diff(T end, T start) { return end - start; }
// The inverse of Sum: start * (inverse(start) * end) is end again. The operand order matters,
// because quaternion products do not commute.
Quaternion Diff(Quaternion end, Quaternion start) { return Quaternion::Inverse(start) * end; }
template <class T>
T Repeat(T change, int times) { return change * float(times); }
int Repeat(int change, int times) { return change * times; }
// Multiplies the angle and keeps the axis, since scaling the components would not repeat a
// rotation. A 90 degree change has a half angle of 45, so three times gives a turn of 270 degrees.
Quaternion Repeat(Quaternion change, int times) {
  Quaternion q = change.normalized();
  // q and -q are the same rotation; a w of zero or more picks the shorter way round. With w = -0.5
  // the turn would be 240 degrees, and negated it is 120 the other way.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  // Rounding can push w just past 1, where acos returns NaN.
  float half = std::acos(Engine::Mathf::Clamp(q.w, -1.0f, 1.0f));
  float s = std::sin(half);
  // Without a turn there is no axis, and the division below would be by nearly zero.
  if (s < 1e-6f) return Quaternion::identity();
  Vector3 axis{q.x / s, q.y / s, q.z / s};
  return Quaternion::AngleAxis(2.0f * half * Engine::Mathf::Rad2Deg * float(times), axis);
}

template <class T>
void Begin(ValueCore<T>& c, bool relative) {
  // The order matters: the end may build on the start read here, and the change needs both. A
  // relative end is overwritten with the absolute one, so a second run would add the start again.
  if (c.readsStart) c.start = c.get();
  if (relative && !c.fixedEnd) c.end = Sum(c.start, c.end);
  c.change = Diff(c.end, c.start);
}

// An incremental loop shifts both ends by whole changes. From 0 to 10 with a multiplier of 2 the
// step is 20, so eased 0.5 blends 20 and 30 to 25.
template <class T>
void Render(ValueCore<T>& c, float eased, int multiplier) {
  if (multiplier == 0) return c.set(Mix(c.start, c.end, eased));
  T step = Repeat(c.change, multiplier);
  c.set(Mix(Sum(c.start, step), Sum(c.end, step), eased));
}

// --- paths: centripetal Catmull-Rom, so unevenly spaced waypoints give no
// cusps or loops; the ends are extended by mirroring their neighbours ---
constexpr int kSamplesPerSegment = 64;

// Accepts one index beyond either end and needs at least two points there. With points 0 and 4 on
// an axis, index -1 gives 0 * 2 - 4 = -4.
Vector3 ControlPoint(const std::vector<Vector3>& p, int i) {
  int last = int(p.size()) - 1;
  if (i < 0) return p[0] * 2.0f - p[1];
  if (i > last) return p[last] * 2.0f - p[last - 1];
  return p[i];
}

struct Segment {
  Vector3 a, b, c, d;  // value = a + b u + c u^2 + d u^3
};

// Knot spacing of the centripetal form; repeated waypoints fall back to a
// neighbour's spacing instead of dividing by zero.
float Knot(Vector3 from, Vector3 to, float fallback) {
  // The square root is what makes the spacing centripetal: waypoints 9 apart get 3, and waypoints
  // 1 apart get 1.
  float k = std::sqrt(Vector3::Distance(from, to));
  return k < 1e-4f ? fallback : k;
}

// The segment from waypoint s to s + 1 as a cubic in u in [0, 1].
Segment SegmentAt(const std::vector<Vector3>& p, int s) {
  Vector3 p0 = ControlPoint(p, s - 1), p1 = p[s], p2 = p[s + 1], p3 = ControlPoint(p, s + 2);
  // k1 comes first because the other two fall back to it. Its own fallback is 1, so none of the
  // divisors below can be zero.
  float k1 = Knot(p1, p2, 1.0f), k0 = Knot(p0, p1, k1), k2 = Knot(p2, p3, k1);
  // Tangents at p1 and p2, multiplied by k1 so that they are per unit of u. With equal spacings m1
  // comes down to (p2 - p0) / 2.
  Vector3 m1 = ((p1 - p0) / k0 - (p2 - p0) / (k0 + k1) + (p2 - p1) / k1) * k1;
  Vector3 m2 = ((p2 - p1) / k1 - (p3 - p1) / (k1 + k2) + (p3 - p2) / k2) * k1;
  // Hermite form turned into powers of u: at u = 0 only p1 is left, and at u = 1 the four terms
  // add up to p2.
  return {p1, m1, (p2 - p1) * 3.0f - m1 * 2.0f - m2, (p1 - p2) * 2.0f + m1 + m2};
}
Vector3 PointOn(const Segment& g, float u) { return g.a + (g.b + (g.c + g.d * u) * u) * u; }
Vector3 TangentOn(const Segment& g, float u) { return g.b + (g.c * 2.0f + g.d * (3.0f * u)) * u; }

// Fills a running table of chord lengths, where entry s * 64 + k is the distance travelled at u =
// s + k / 64. SizePath must have sized the table for these points.
void MeasurePath(PathCore& c) {
  int segments = int(c.points.size()) - 1;
  float total = 0;
  c.lengths[0] = 0;
  Vector3 prev = c.points[0];
  for (int s = 0; s < segments; ++s) {
    Segment g = SegmentAt(c.points, s);
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      Vector3 p = PointOn(g, float(k) / kSamplesPerSegment);
      total += Vector3::Distance(prev, p);
      c.lengths[s * kSamplesPerSegment + k] = total;
      prev = p;
    }
  }
}

// Curve parameter (segment index + fraction) at a fraction of the length.
float ParameterAt(const PathCore& c, float fraction) {
  float target = fraction * c.lengths.back();
  // Finds the last sample at or before the target, then interpolates to the next. With lengths 0,
  // 1, 3 and a target of 2, j is 1 and within is 0.5. The clamp keeps j + 1 in the table when the
  // target is the full length.
  auto it = std::upper_bound(c.lengths.begin(), c.lengths.end(), target);
  int j = std::clamp(int(it - c.lengths.begin()) - 1, 0, int(c.lengths.size()) - 2);
  float span = c.lengths[j + 1] - c.lengths[j];
  float within = span > 0.0f ? (target - c.lengths[j]) / span : 0.0f;
  return (float(j) + within) / kSamplesPerSegment;
}

void Begin(PathCore& c, bool relative) {
  c.points[0] = c.get();
  // Relative waypoints are offsets from the start, not from one another. The waypoints themselves
  // stay untouched; only the points derived from them are written.
  for (size_t i = 0; i < c.waypoints.size(); ++i)
    c.points[i + 1] = relative ? c.points[0] + c.waypoints[i] : c.waypoints[i];
  if (c.points.size() > 1) MeasurePath(c);
}

void Render(PathCore& c, float eased, int multiplier, bool backwards) {
  Vector3 shift = (c.points.back() - c.points.front()) * float(multiplier);
  // An overshooting ease is held at the ends of the path, because there is no curve beyond them.
  float f = Engine::Mathf::Clamp01(eased);
  // A path without length has no segment or direction to evaluate, so the value stays at its
  // start, plus any loop shift.
  if (c.points.size() < 2 || c.lengths.back() <= 0.0f) return c.set(c.points.front() + shift);
  int segments = int(c.points.size()) - 1;
  float u = ParameterAt(c, f);
  // At the very end u equals the segment count. With 3 segments, u = 3 becomes segment 2 with a
  // fraction of 1.
  int s = std::min(int(u), segments - 1);
  Segment g = SegmentAt(c.points, s);
  // The ends are set exactly rather than through the polynomial.
  Vector3 at = f >= 1.0f ? c.points.back() : (f <= 0.0f ? c.points.front() : PointOn(g, u - float(s)));
  c.set(at + shift);
  if (!c.lookAlong) return;
  Vector3 facing = TangentOn(g, u - float(s)) * (backwards ? -1.0f : 1.0f);
  // A vanishing tangent points nowhere, so the previous rotation is kept.
  if (facing.sqrMagnitude() > 1e-12f) c.lookAlong(Quaternion::LookRotation(facing));
}

// --- jumps ---
void Begin(JumpCore& c, bool relative) {
  c.start = c.get();
  if (relative) c.end = c.start + c.end;
}

// Travel follows the ease, but the hops follow raw time, so they stay evenly timed under any ease.
void Render(JumpCore& c, float eased, float raw, int multiplier) {
  Vector3 p = Mix(c.start, c.end, eased);
  if (multiplier != 0) p += (c.end - c.start) * float(multiplier);
  float hops = raw * float(c.jumps);
  float phase = hops - std::floor(hops);
  // A parabola that is 0 at each landing and peaks at c.power halfway. With 2 jumps, raw 0.25
  // gives a phase of 0.5 and full height; raw 1 gives phase 0, so the tween ends on the ground.
  p.y += 4.0f * c.power * phase * (1.0f - phase);
  c.set(p);
}

// --- shakes ---
Vector3 AnyPerpendicular(Vector3 v) {
  Vector3 p = Vector3::Cross(v, Vector3::up());
  // The cross product vanishes when v is parallel to up; right cannot be parallel to it as well.
  if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(v, Vector3::right());
  return p.normalized();
}

// The opposite of `dir`, turned by up to `randomness` degrees in a random direction.
Vector3 NextShakeDirection(Vector3 dir, float randomness) {
  // Spinning the perpendicular around dir leaves the side of the turn to chance. A randomness of 0
  // reverses the direction exactly.
  Vector3 axis = Quaternion::AngleAxis(Engine::Random::Range(0.0f, 360.0f), dir) * AnyPerpendicular(dir);
  return Quaternion::AngleAxis(Engine::Random::Range(-randomness, randomness), axis) * -dir;
}

void Begin(ShakeCore& c) {
  c.start = c.get();
  int last = int(c.keys.size()) - 1;
  Vector3 dir = Quaternion::AngleAxis(Engine::Random::Range(0.0f, 360.0f), Vector3::up()) *
                (Quaternion::AngleAxis(Engine::Random::Range(-90.0f, 90.0f), Vector3::right()) * Vector3::forward());
  // The first and last keys keep the zero set by SizeShake, so a shake leaves from the start value
  // and returns to it. With last = 4 the fades are 0.75, 0.5 and 0.25.
  for (int i = 1; i < last; ++i) {
    if (i > 1) dir = NextShakeDirection(dir, c.randomness);
    float fade = c.fadeOut ? 1.0f - float(i) / float(last) : 1.0f;
    c.keys[i] = Vector3::Scale(dir, c.strength) * fade;
  }
}

void Render(ShakeCore& c, float eased) {
  int segments = int(c.keys.size()) - 1;
  float x = Engine::Mathf::Clamp01(eased) * float(segments);
  // Keeps i + 1 a valid key at the end. With 4 segments, eased 0.6 gives x = 2.4, a blend of 0.4
  // from key 2 to key 3.
  int i = std::min(int(x), segments - 1);
  c.set(c.start + Mix(c.keys[i], c.keys[i + 1], x - float(i)));
}

// Joins several lambdas into one visitor for std::visit; an exact parameter type is preferred over
// a generic auto&.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;
}  // namespace

void SizeShake(ShakeCore& c, float duration, int vibrato) {
  // At least two segments, so that one key lies between the two zero ends. A vibrato of 10 over
  // 0.5 gives 5 segments and 6 keys.
  int segments = std::max(2, int(std::lround(float(vibrato) * duration)));
  c.keys.assign(size_t(segments) + 1, Vector3::zero());
}

void SizePath(PathCore& c) {
  // One extra point holds the start, which Begin reads. Two waypoints make 3 points and 129
  // lengths.
  c.points.resize(c.waypoints.size() + 1);
  c.lengths.assign(c.waypoints.size() * kSamplesPerSegment + 1, 0.0f);
}

void BeginCore(Record& r) {
  std::visit(Overload{[](std::monostate&) {}, [](SequenceCore&) {}, [&](ShakeCore& c) { Begin(c); },
                      [&](auto& c) { Begin(c, r.relative); }},
             r.core);
}

void RenderCore(Record& r, float eased, float raw, int multiplier, bool backwards) {
  std::visit(Overload{[](std::monostate&) {}, [](SequenceCore&) {}, [&](ShakeCore& c) { Render(c, eased); },
                      [&](PathCore& c) { Render(c, eased, multiplier, backwards); },
                      [&](JumpCore& c) { Render(c, eased, raw, multiplier); },
                      [&](auto& c) { Render(c, eased, multiplier); }},
             r.core);
}

template <Tweenable T>
Handle MakeValue(Getter<T> get, Setter<T> set, T start, T end, bool readsStart, bool fixedEnd, float duration) {
  Record& r = NewTween(duration);
  ValueCore<T> core;
  core.get = std::move(get);
  core.set = std::move(set);
  core.start = start;
  core.end = end;
  core.readsStart = readsStart;
  core.fixedEnd = fixedEnd;
  r.core = std::move(core);
  return Handle(IdOf(r));
}

template <Tweenable T>
Handle MakeTo(Getter<T> get, Setter<T> set, T end, float duration) {
  // The T{} start is never shown: readsStart makes Begin replace it with the value current at that
  // time.
  return MakeValue<T>(std::move(get), std::move(set), T{}, end, true, false, duration);
}

template <Tweenable T>
Handle MakeFrom(Getter<T> get, Setter<T> set, T from, float duration, bool relative) {
  // The end must be read before set overwrites it with the start. From a current 10, a relative 5
  // jumps to 15 at once and tweens back to 10; fixedEnd stops Begin from adding the start to that
  // end.
  T end = get();
  T start = relative ? Sum(end, from) : from;
  set(start);
  return MakeValue<T>(std::move(get), std::move(set), start, end, false, true, duration);
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated here.
#define TW_VALUE_TWEEN(T)                                                   \
  template Handle MakeTo<T>(Getter<T>, Setter<T>, T, float);                \
  template Handle MakeFrom<T>(Getter<T>, Setter<T>, T, float, bool);
TW_VALUE_TWEEN(float)
TW_VALUE_TWEEN(int)
TW_VALUE_TWEEN(Engine::Vector2)
TW_VALUE_TWEEN(Engine::Vector3)
TW_VALUE_TWEEN(Engine::Quaternion)
TW_VALUE_TWEEN(Engine::Color)
#undef TW_VALUE_TWEEN

}  // namespace Tween::detail

namespace Tween {

Handle ToValue(float from, float to, float duration, Engine::SmallFunction<void(float)> onValue) {
  // The null getter is never called, because readsStart is false.
  return detail::MakeValue<float>(nullptr, std::move(onValue), from, to, false, false, duration);
}

Handle ToEuler(Getter<Engine::Quaternion> get, Setter<Engine::Quaternion> set, Engine::Vector3 endAngles,
               float duration) {
  // Blends the three angles as plain numbers, so going from 0 to 360 makes a full turn where a
  // quaternion blend would see no change.
  return To([get = std::move(get)] { return get().eulerAngles(); },
            [set = std::move(set)](Engine::Vector3 angles) { set(Engine::Quaternion::Euler(angles)); }, endAngles,
            duration);
}

Handle ToAlpha(Getter<Engine::Color> get, Setter<Engine::Color> set, float endAlpha, float duration) {
  return To([get] { return get().a; },
            [get, set = std::move(set)](float alpha) {
              // Reads the colour afresh at each step, so changes made to red, green and blue
              // during the tween survive.
              Engine::Color c = get();
              c.a = alpha;
              set(c);
            },
            endAlpha, duration);
}

}  // namespace Tween
