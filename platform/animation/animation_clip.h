#pragma once
// Animation clips: keyframed poses of named bones, as model files carry them
// (a model asset is an AnimationLibrary; see platform/model/model.h).
//
// A channel moves one property of one bone: its local position, rotation or
// scale. Keys are at ascending times in seconds; between them a channel
// holds the earlier key (Step), interpolates linearly (Linear; rotations
// along the shorter arc), or follows a cubic Hermite spline through the
// keys' in- and out-tangents (CubicSpline). Before the first key a channel
// holds the first value, after the last the last one.
#include "platform/engine/content.h"
#include "platform/engine/enum.h"
#include "platform/engine/math.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimationPath { Translation, Rotation, Scale };
TW_ENUM(AnimationPath, Translation, Rotation, Scale)

enum class AnimationInterpolation { Step, Linear, CubicSpline };
TW_ENUM(AnimationInterpolation, Step, Linear, CubicSpline)

struct AnimationChannel {
  int target = -1;  // index into AnimationLibrary::targets
  AnimationPath path = AnimationPath::Translation;
  AnimationInterpolation interpolation = AnimationInterpolation::Linear;
  std::vector<float> times;
  // One value per key; CubicSpline keeps three per key: in-tangent, value,
  // out-tangent. Positions and scales use x, y, z; rotations are quaternions
  // (x, y, z, w).
  std::vector<Vector4> values;

  // The channel's value at `time` seconds.
  Vector4 Sample(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds: the time of the last key of any channel
  std::vector<AnimationChannel> channels;
};

// The rotation scaled to unit length (one root and four products, which
// posing does for every bone of every clip); identity for a zero one.
inline Quaternion UnitQuaternion(Quaternion q) {
  const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (lengthSquared < 1e-12f) return Quaternion::identity();
  const float inverse = 1.0f / std::sqrt(lengthSquared);
  return {q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
}

// A local pose of one bone; `mask` says which parts a clip set.
struct BonePose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  uint8_t mask = 0;
  static constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4;
};

// Clips by name over one list of bone names that their channels target.
class AnimationLibrary : public Asset {
  TW_REFLECT(AnimationLibrary, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
  }

  std::vector<std::string> targets;  // bone names
  std::vector<AnimationClip> clips;

  int FindClip(std::string_view name) const;  // -1 when there is none
  // Writes the clip's pose at `time` seconds into `poses` (by target; the
  // span holds targets.size() entries), marking what it set.
  void Sample(int clip, float time, std::span<BonePose> poses) const;
};

}  // namespace Engine
