#pragma once
// Small stateless helpers used all over the game: vector and rotation
// geometry, random draws, angle arithmetic, array and list utilities.
//
// Arrays and lists are both std::vector here. "Array" operations that change
// the length work on the caller's vector (as if it were replaced by a new
// array); list operations change the list in place.
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

#include <cmath>
#include <functional>
#include <vector>

namespace Core {

using Engine::Color;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;

// Designer range data, e.g. fog distances.
struct MinMax {
  float Min = 0;
  float Max = 0;
  template <class V>
  void Reflect(V& v) {
    v("Min", Min);
    v("Max", Max);
  }
};

struct MinMaxInt {
  int Min = 0;
  int Max = 0;
  MinMaxInt() = default;
  MinMaxInt(int min, int max) : Min(min), Max(max) {}
  template <class V>
  void Reflect(V& v) {
    v("Min", Min);
    v("Max", Max);
  }
};

namespace QuaternionExtensions {
// The rotation looking from `firstPosition` at `target` with `upwards` as up;
// `defaultRotation` when the two points are 0.001 or less apart.
Quaternion LoockTarget(Vector3 firstPosition, Vector3 target, Vector3 upwards, Quaternion defaultRotation);
inline Quaternion LoockTarget(Vector3 firstPosition, Vector3 target) {
  return LoockTarget(firstPosition, target, Vector3::up(), Quaternion::identity());
}
inline Quaternion LoockTarget(Vector3 firstPosition, Vector3 target, Vector3 upwards) {
  return LoockTarget(firstPosition, target, upwards, Quaternion::identity());
}
inline Quaternion LoockTarget(Vector3 firstPosition, Vector3 target, Quaternion defaultRotation) {
  return LoockTarget(firstPosition, target, Vector3::up(), defaultRotation);
}
// Damps each Euler angle separately with critically damped angle smoothing
// over this frame's delta time; `currentVelocity` carries the three angular
// speeds between calls.
Quaternion SmoothDampQuaternion(Quaternion current, Quaternion target, Vector3& currentVelocity, float smoothTime);
}  // namespace QuaternionExtensions

// Draws from the engine's one random generator: ints exclude the upper bound,
// floats include both.
namespace RandomizeExtensions {
inline float Randomize(float min, float max) { return Engine::Random::Range(min, max); }
inline int Randomize(int min, int max) { return Engine::Random::Range(min, max); }
inline int Randomize(Vector2Int minMax) { return Engine::Random::Range(minMax.x, minMax.y); }
inline float Randomize(Vector2 minMax) { return Engine::Random::Range(minMax.x, minMax.y); }
inline float Randomize(const MinMax& minMax) { return Engine::Random::Range(minMax.Min, minMax.Max); }
inline int Randomize(const MinMaxInt& minMax) { return Engine::Random::Range(minMax.Min, minMax.Max); }
}  // namespace RandomizeExtensions

namespace Vector3Extensions {
// A copy with component `indexAxis` (0 x, 1 y, 2 z) replaced.
inline Vector3 Set(Vector3 vector, float value, int indexAxis) {
  vector[indexAxis] = value;
  return vector;
}
inline Vector3 SetX(Vector3 vector, float value) { return Set(vector, value, 0); }
inline Vector3 SetY(Vector3 vector, float value) { return Set(vector, value, 1); }
inline Vector3 SetZ(Vector3 vector, float value) { return Set(vector, value, 2); }
// The length of the polyline; 0 for fewer than two points.
float PathLenght(const std::vector<Vector3>& path);
}  // namespace Vector3Extensions

namespace Vector2Extensions {
inline Vector2 SetY(Vector2 vector, float value) { return {vector.x, value}; }
// Clamps each axis into [bottomLeft, topRight]; the borders are taken as given.
inline Vector2 Clamp(Vector2 value, Vector2 topRightBorder, Vector2 bottomLeftBorder) {
  auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  return {clamp(value.x, bottomLeftBorder.x, topRightBorder.x), clamp(value.y, bottomLeftBorder.y, topRightBorder.y)};
}
}  // namespace Vector2Extensions

// On an object's world position; each returns the transform for chaining.
namespace TransformExtensions {
Transform* SetPosition(Transform* transform, float value, int indexAxis);
inline Transform* SetPositionX(Transform* t, float value) { return SetPosition(t, value, 0); }
inline Transform* SetPositionY(Transform* t, float value) { return SetPosition(t, value, 1); }
inline Transform* SetPositionZ(Transform* t, float value) { return SetPosition(t, value, 2); }
Transform* Move(Transform* transform, float delta, int indexAxis);
inline Transform* MoveX(Transform* t, float delta) { return Move(t, delta, 0); }
inline Transform* MoveY(Transform* t, float delta) { return Move(t, delta, 1); }
inline Transform* MoveZ(Transform* t, float delta) { return Move(t, delta, 2); }
Transform* MoveDirectionZ(Transform* transform, float delta);
// One unit in front of the object.
inline Vector3 ForwardPosition(const Transform* t) { return t->position() + t->forward(); }
}  // namespace TransformExtensions

namespace MathExtensions {
// Wraps `val` into the range [rangemin, rangemax) by its length, then clamps
// the result to [min, max]. With range 0 to 360 it wraps an angle first.
float ModularClamp(float val, float min, float max, float rangemin, float rangemax);
}  // namespace MathExtensions

namespace ColorExtensions {
inline Color SetColotAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}
}  // namespace ColorExtensions

namespace EnumExtensions {
template <Engine::NamedEnum T>
constexpr int Count() {
  return int(Engine::EnumCount<T>());
}
}  // namespace EnumExtensions

namespace ArrayExtensions {
template <class T, class F>
std::vector<T>& ForEach(std::vector<T>& array, F&& action) {
  if constexpr (std::is_invocable_v<F, T&, int>) {
    for (size_t i = 0; i < array.size(); ++i) action(array[i], int(i));
  } else {
    for (auto& e : array) action(e);
  }
  return array;
}
template <class T>
void Add(std::vector<T>& array, T element) {
  array.push_back(std::move(element));
}
template <class T>
void AddRange(std::vector<T>& array, const std::vector<T>& elements) {
  array.insert(array.end(), elements.begin(), elements.end());
}
// Ignored when `index` is negative or not below the length.
template <class T>
void RemoveAt(std::vector<T>& array, int index) {
  if (index < 0 || index >= int(array.size())) return;
  array.erase(array.begin() + index);
}
template <class T>
void Remove(std::vector<T>& array, const T& element) {
  for (size_t i = 0; i < array.size(); ++i)
    if (array[i] == element) {
      RemoveAt(array, int(i));
      return;
    }
}
template <class T>
void Clear(std::vector<T>& array) {
  array.clear();
}
template <class T>
int LastIndex(const std::vector<T>& array) {
  return int(array.size()) - 1;
}
template <class T>
T GetLast(const std::vector<T>& array) {
  return array.empty() ? T{} : array.back();
}
// No draw is made from an empty array.
template <class T>
T GetRandom(const std::vector<T>& array) {
  return array.empty() ? T{} : array[size_t(Engine::Random::Range(0, int(array.size())))];
}
}  // namespace ArrayExtensions

namespace ListExtensions {
template <class T>
int LastIndex(const std::vector<T>& list) {
  return int(list.size()) - 1;
}
template <class T>
T GetLast(const std::vector<T>& list) {
  return list.empty() ? T{} : list.back();
}
template <class T>
T GetRandom(const std::vector<T>& list) {
  return ArrayExtensions::GetRandom(list);
}
// The element removed from `index`, or the default when `index` is past the end.
template <class T>
T GetAndRemove(std::vector<T>& list, int index) {
  if (index < 0 || index >= int(list.size())) return T{};
  T element = std::move(list[size_t(index)]);
  list.erase(list.begin() + index);
  return element;
}
template <class T>
T GetRandomAndRemove(std::vector<T>& list) {
  if (list.empty()) return T{};
  return GetAndRemove(list, Engine::Random::Range(0, int(list.size())));
}
}  // namespace ListExtensions

}  // namespace Core
