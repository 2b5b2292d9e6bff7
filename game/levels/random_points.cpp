/*
 * Picks random places in an object's local axes and converts them to world space, so the object's
 * placement shapes the result.
 */
#include "game/levels/random_points.h"

#include "platform/engine/random.h"

namespace Tarnwick {

Engine::Vector3 LineRandomPoint::FirstPoint() const { return transform()->TransformPoint({-_size / 2, 0, 0}); }

Engine::Vector3 LineRandomPoint::SecondPoint() const { return transform()->TransformPoint({_size / 2, 0, 0}); }

Engine::Vector3 LineRandomPoint::RandomPoint() const {
  // One draw serves the whole segment: with _size 4, t = 0.25 gives local x = -1.
  const float t = Engine::Random::Range(0.0f, 1.0f);
  const Engine::Vector3 first = FirstPoint();
  return first + (SecondPoint() - first) * t;
}

Engine::Vector3 BoxRandomPoint::RandomPoint() const {
  const Engine::Vector3 half = _size / 2;
  // Braces evaluate left to right, so the draws come in x, y, z order and a given seed repeats the
  // same point.
  const Engine::Vector3 local{Engine::Random::Range(-half.x, half.x), Engine::Random::Range(-half.y, half.y),
                              Engine::Random::Range(-half.z, half.z)};
  return transform()->TransformPoint(local);
}

}  // namespace Tarnwick
