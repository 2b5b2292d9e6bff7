// The exact ray and sphere casts over many seeded random rays: against a
// reference that marches along the ray by the exact distance to the shape,
// and against Bullet's own narrow phase, which is close but not exact.
#include "platform/engine/random.h"
#include "platform/physics/shape_math.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace PhysicsTests {
namespace {

using Engine::ShapeMath::Geometry;
using Engine::ShapeMath::Kind;

struct Shape {
  const char* name;
  Geometry geometry;
  std::unique_ptr<btConvexShape> bullet;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> out;
  Geometry box;
  box.kind = Kind::Box;
  box.halfExtents = btVector3(1.5f, 0.5f, 0.8f);
  auto bulletBox = std::make_unique<btBoxShape>(box.halfExtents);
  out.push_back({"box", box, std::move(bulletBox)});
  Geometry sphere;
  sphere.kind = Kind::Sphere;
  sphere.radius = 1.2f;
  out.push_back({"sphere", sphere, std::make_unique<btSphereShape>(sphere.radius)});
  for (int axis = 0; axis < 3; ++axis) {
    Geometry capsule;
    capsule.kind = Kind::Capsule;
    capsule.radius = 0.4f;
    capsule.halfHeight = 0.9f;
    capsule.axis = axis;
    std::unique_ptr<btConvexShape> shape;
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(0.4f, 1.8f);
    if (axis == 1) shape = std::make_unique<btCapsuleShape>(0.4f, 1.8f);
    if (axis == 2) shape = std::make_unique<btCapsuleShapeZ>(0.4f, 1.8f);
    out.push_back({"capsule", capsule, std::move(shape)});
  }
  return out;
}

btVector3 RandomPoint(float spread) {
  return {Engine::Random::Range(-spread, spread), Engine::Random::Range(-spread, spread),
          Engine::Random::Range(-spread, spread)};
}

// Marches along the ray by the distance to the grown shape: a slow but
// plainly right answer. Negative for a miss; NaN when it grazes too long.
float Marched(const Geometry& g, const btVector3& from, const btVector3& dir, float length, float radius) {
  float t = 0;
  for (int i = 0; i < 20000; ++i) {
    btVector3 p = from + dir * t;
    float gap = (p - Engine::ShapeMath::ClosestPoint(g, p)).length() - radius;
    if (gap < 1e-6f) return t;
    t += gap;
    if (t > length) return -1;
  }
  return std::numeric_limits<float>::quiet_NaN();
}

// Bullet's answer: the distance along the ray, or a negative number for a miss.
float BulletCast(const btConvexShape& shape, const btVector3& from, const btVector3& dir, float length, float radius,
                 btVector3& normal) {
  btCollisionObject object;
  object.setCollisionShape(const_cast<btConvexShape*>(&shape));
  btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * length);
  btTransform identity = btTransform::getIdentity();
  if (radius == 0) {
    btCollisionWorld::ClosestRayResultCallback result(a.getOrigin(), b.getOrigin());
    btCollisionWorld::rayTestSingle(a, b, &object, &shape, identity, result);
    normal = result.m_hitNormalWorld;
    return result.hasHit() ? result.m_closestHitFraction * length : -1;
  }
  btSphereShape ball(radius);
  btCollisionWorld::ClosestConvexResultCallback result(a.getOrigin(), b.getOrigin());
  btCollisionWorld::objectQuerySingle(&ball, a, b, &object, &shape, identity, result, 0);
  normal = result.m_hitNormalWorld;
  return result.hasHit() ? result.m_closestHitFraction * length : -1;
}

TEST(ShapeMathTest, CastsAgreeWithBulletsNarrowPhase) {
  Engine::Random::InitState(5);
  for (const Shape& shape : Shapes()) {
    for (float radius : {0.0f, 0.3f}) {
      SCOPED_TRACE(std::string(shape.name) + " axis " + std::to_string(shape.geometry.axis) + " radius " +
                   std::to_string(radius));
      int hits = 0, compared = 0;
      for (int i = 0; i < 2000; ++i) {
        btVector3 from = RandomPoint(4);
        btVector3 target = RandomPoint(1.5f);
        btVector3 dir = (target - from).normalized();
        btScalar distance;
        btVector3 normal, bulletNormal;
        // Start points inside are left out: there the two disagree by design.
        btVector3 nearest = Engine::ShapeMath::ClosestPoint(shape.geometry, from);
        if ((from - nearest).length() <= radius + 0.05f) continue;
        ++compared;
        bool hit = Engine::ShapeMath::Cast(shape.geometry, from, dir, 10, radius, distance, normal);
        float marched = Marched(shape.geometry, from, dir, 10, radius);
        float bullet = BulletCast(*shape.bullet, from, dir, 10, radius, bulletNormal);
        if (std::isnan(marched)) continue;  // grazing: either answer is fair
        EXPECT_EQ(hit, marched >= 0) << "ray " << i;
        if (!hit || marched < 0 || -dir.dot(normal) < 0.1f) continue;  // marching crawls along grazing rays
        ++hits;
        EXPECT_NEAR(distance, marched, 1e-4f) << "ray " << i;
        btVector3 centre = from + dir * (distance - 1e-4f);  // just short of the touch
        btVector3 outward = (centre - Engine::ShapeMath::ClosestPoint(shape.geometry, centre)).normalized();
        EXPECT_GT(normal.dot(outward), 0.99f) << "ray " << i;
        // Bullet rounds box edges by its margin (4 cm) and stops its casts a
        // little short; where a ray meets the shape squarely it agrees that closely.
        if (radius == 0 && bullet >= 0 && -dir.dot(normal) > 0.7f) {
          EXPECT_NEAR(distance, bullet, 0.05f) << "ray " << i;
        }
      }
      EXPECT_GT(compared, 1000);
      EXPECT_GT(hits, 200);
    }
  }
}

TEST(ShapeMathTest, ClosestPointsAndVolumes) {
  Geometry capsule;
  capsule.kind = Kind::Capsule;
  capsule.radius = 0.5f;
  capsule.halfHeight = 1;
  capsule.axis = 1;
  EXPECT_TRUE(Engine::ShapeMath::ClosestPoint(capsule, {3, 1, 0}) == btVector3(0.5f, 1, 0));
  EXPECT_TRUE(Engine::ShapeMath::ClosestPoint(capsule, {0, -3, 0}) == btVector3(0, -1.5f, 0));
  EXPECT_TRUE(Engine::ShapeMath::ClosestPoint(capsule, {0.1f, 0.5f, 0}) == btVector3(0.1f, 0.5f, 0));
  EXPECT_NEAR(Engine::ShapeMath::Volume(capsule), SIMD_PI * 0.25f * (2 + 2.0f / 3), 1e-4f);
  Geometry box;
  box.halfExtents = btVector3(1, 2, 3);
  EXPECT_TRUE(Engine::ShapeMath::ClosestPoint(box, {5, -5, 1}) == btVector3(1, -2, 1));
  EXPECT_NEAR(Engine::ShapeMath::Volume(box), 48, 1e-4f);
}

}  // namespace
}  // namespace PhysicsTests
