#pragma once
// Conversions between the engine's value types and Bullet's. Both use the
// same axes and Hamilton quaternions, so the mapping is one to one.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
inline Vector3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quaternion FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// A transform's world pose without scale.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  btTransform ToBt() const { return Engine::ToBt(position, rotation); }
  // Exact: an untouched transform reads back the same floats.
  bool operator==(const Pose& o) const {
    return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
           rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
           rotation.w == o.rotation.w;
  }
};

inline Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

inline bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace Engine
