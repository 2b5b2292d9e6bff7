#pragma once
// Exact ray, swept-sphere and closest-point tests for boxes, spheres and
// capsules in the shape's own frame. Queries run these instead of Bullet's
// generic convex casts, which cost several times as much per ray.
#include <LinearMath/btVector3.h>

namespace Engine::ShapeMath {

enum class Kind { Box, Sphere, Capsule, Convex };

// A shape centred on its frame's origin; a capsule's straight part runs
// along `axis` from -halfHeight to +halfHeight.
struct Geometry {
  Kind kind = Kind::Box;
  btVector3 halfExtents{0, 0, 0};
  btScalar radius = 0;
  btScalar halfHeight = 0;
  int axis = 1;
};

// A ray from `origin` along the unit `direction` against the shape grown by
// `inflate` (a sphere of that radius swept along the ray). Misses when the
// origin is already inside the grown shape. On a hit, `distance` is along the
// ray and `normal` the outward normal where the (swept) surfaces touch.
bool Cast(const Geometry& g, const btVector3& origin, const btVector3& direction, btScalar maxDistance,
          btScalar inflate, btScalar& distance, btVector3& normal);

// The point of the shape nearest to `p`; `p` itself when inside.
btVector3 ClosestPoint(const Geometry& g, const btVector3& p);

btScalar Volume(const Geometry& g);

}  // namespace Engine::ShapeMath
