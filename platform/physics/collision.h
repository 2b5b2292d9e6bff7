#pragma once
// What a behaviour hears of a collision: the other side, where they touch
// and how fast they met.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <vector>

namespace Engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;            // from the other collider towards this one
  float separation = 0.0f;   // negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;     // the other side
  Rigidbody* rigidbody = nullptr;   // its body, null when it is static
  Transform* transform = nullptr;   // its body's transform, else its own
  GameObject* gameObject = nullptr;
  // The other's velocity minus this one's, as they were before the step in
  // which they met.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace Engine
