/*
 * Evaluates keyframed clips. AnimationLibrary::Sample runs through a clip's channels at one time
 * and writes each value into the pose its target indexes; AnimationChannel::Sample clamps outside
 * the keys, finds the segment by binary search and interpolates in the channel's mode. Clip and
 * target indices are not checked, so they must be valid.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

Vector4 Mix(Vector4 a, Vector4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Vector4 Scaled(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
Vector4 Sum(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Between keys less than about 20 degrees apart, normalising the mixed
// quaternion is as good as the spherical path (off by under 0.05 degrees)
// at a fraction of its cost; wider turns take the spherical path.
Vector4 Slerped(Vector4 a, Vector4 b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation; flipping one when the dot is negative
  // takes the shorter arc.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // The dot is the cosine of half the turn, and the cosine of 10 degrees is about 0.985, which
  // gives the 20 degrees.
  const Quaternion q = dot > 0.985f ? UnitQuaternion({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                                             a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t})
                                    : Quaternion::SlerpUnclamped({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, t);
  return {q.x, q.y, q.z, q.w};
}

Vector4 NormalizedQuaternion(Vector4 v) {
  const Quaternion q = UnitQuaternion({v.x, v.y, v.z, v.w});
  return {q.x, q.y, q.z, q.w};
}

}  // namespace

Vector4 AnimationChannel::Sample(float time) const {
  const bool cubic = interpolation == AnimationInterpolation::CubicSpline;
  // For a cubic channel key 2 has its in-tangent at 6, its value at 7 and its out-tangent at 8.
  const auto value = [&](size_t key) { return values[cubic ? key * 3 + 1 : key]; };
  if (times.empty()) return {};
  if (time <= times.front()) return value(0);
  if (time >= times.back()) return value(times.size() - 1);
  // The first key after `time`; the one before it starts the segment.
  const size_t next = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  // The clamps above leave `time` inside the keys, so both indices are valid. With keys at 0, 0.5
  // and 1, time 0.5 gives next 2, key 1 and t 0.
  const size_t key = next - 1;
  const float span = times[next] - times[key];
  const float t = span > 0 ? (time - times[key]) / span : 0;
  const bool rotation = path == AnimationPath::Rotation;
  switch (interpolation) {
    case AnimationInterpolation::Step:
      return value(key);
    case AnimationInterpolation::Linear:
      return rotation ? Slerped(value(key), value(next), t) : Mix(value(key), value(next), t);
    case AnimationInterpolation::CubicSpline: {
      // Hermite basis; the tangents are per second, so they scale by the segment's length.
      const float t2 = t * t, t3 = t2 * t;
      // The segment leaves by the earlier key's out-tangent and arrives by the later key's
      // in-tangent.
      const Vector4 p0 = value(key), m0 = Scaled(values[key * 3 + 2], span);
      const Vector4 p1 = value(next), m1 = Scaled(values[next * 3], span);
      Vector4 v = Sum(Sum(Scaled(p0, 2 * t3 - 3 * t2 + 1), Scaled(m0, t3 - 2 * t2 + t)),
                      Sum(Scaled(p1, -2 * t3 + 3 * t2), Scaled(m1, t3 - t2)));
      // A weighted sum of quaternions is not of unit length in general.
      return rotation ? NormalizedQuaternion(v) : v;
    }
  }
  return value(key);
}

// Of clips with the same name the first is found.
int AnimationLibrary::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return int(i);
  return -1;
}

// Parts without a channel keep what `poses` held, and mask bits are added but not cleared, so the
// caller fills the poses first.
void AnimationLibrary::Sample(int clip, float time, std::span<BonePose> poses) const {
  for (const AnimationChannel& channel : clips[size_t(clip)].channels) {
    BonePose& pose = poses[size_t(channel.target)];
    const Vector4 v = channel.Sample(time);
    switch (channel.path) {
      case AnimationPath::Translation:
        pose.position = {v.x, v.y, v.z};
        pose.mask |= BonePose::kPosition;
        break;
      case AnimationPath::Rotation:
        pose.rotation = {v.x, v.y, v.z, v.w};
        pose.mask |= BonePose::kRotation;
        break;
      case AnimationPath::Scale:
        pose.scale = {v.x, v.y, v.z};
        pose.mask |= BonePose::kScale;
        break;
    }
  }
}

}  // namespace Engine
