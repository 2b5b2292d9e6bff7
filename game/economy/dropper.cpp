/*
 * Takes coins from the pool and starts each on one of two flights: to a random landing point on
 * the ground, or by way of such a point onto a moving parent. TakeCoin places and initialises a
 * coin before either flight begins, and both flights choose their points with RandomLandingPoint.
 * When the pool is absent or yields no coin, the rest of the drop is given up quietly.
 */
#include "game/economy/dropper.h"

#include "game/economy/money.h"
#include "platform/engine/random.h"

namespace Tarnwick {

namespace {
// Seconds of flight per unit of a moving drop's path.
constexpr float kMinFlightTimePerUnit = 0.03f;
constexpr float kMaxFlightTimePerUnit = 0.04f;
}  // namespace

void Dropper::ReturnAll() {
  if (_pool) _pool->ReturnAll();
}

void Dropper::DropXpFromEnemy(Engine::Vector3 centerPosion, int count) { DropXp(centerPosion, count); }

void Dropper::DropFromObstacle(Engine::Vector3 centerPosion, int count) { DropXp(centerPosion, count); }

Engine::Vector3 Dropper::RandomPointOnCircleEdge(float radius, Engine::Vector3 centerPositon) {
  // A point inside the unit circle, pushed out to its edge. A point too
  // near the centre to have a direction is drawn again.
  Engine::Vector2 direction;
  do direction = Engine::Random::InsideUnitCircle().normalized();
  while (direction.sqrMagnitude() == 0.0f);
  // The height stays that of the centre: radius 2 with direction (0.6, 0.8) gives an offset of
  // (1.2, 0, 1.6).
  return centerPositon + Engine::Vector3(direction.x * radius, 0, direction.y * radius);
}

Engine::Vector3 Dropper::RandomLandingPoint(Engine::Vector3 centerPosion) const {
  const float radius = Engine::Random::Range(_randomRangeDropPosition.x, _randomRangeDropPosition.y);
  return RandomPointOnCircleEdge(radius, centerPosion);
}

Money* Dropper::TakeCoin(Engine::Vector3 centerPosion) {
  if (!_pool) return nullptr;
  Money* coin = _pool->Get<Money>([centerPosion](Money* money) {
    if (money) money->transform()->SetPosition(centerPosion);
  });
  if (coin) coin->Init();
  return coin;
}

void Dropper::DropXp(Engine::Vector3 centerPosion, int count) {
  for (int i = 0; i < count; ++i) {
    Money* coin = TakeCoin(centerPosion);
    if (!coin) return;
    coin->Drop(RandomLandingPoint(centerPosion), kDurationOnGround);
  }
}

void Dropper::DynamicDrop(Engine::Vector3 centerPosion, Engine::GameObject* parent, int count) {
  DynamicDrop(centerPosion, count, parent);
}

// The private overload differs from the public one only in argument order, which is what selects
// it.
void Dropper::DynamicDrop(Engine::Vector3 centerPosion, int count, Engine::GameObject* parent) {
  if (!parent) {
    DropXp(centerPosion, count);
    return;
  }
  Engine::Transform* target = parent->transform();
  for (int i = 0; i < count; ++i) {
    Money* coin = TakeCoin(centerPosion);
    if (!coin) return;
    const Engine::Vector3 middle = RandomLandingPoint(centerPosion);
    const float length = (middle - centerPosion).magnitude() + (target->position() - middle).magnitude();
    // Time follows the length of the two straight legs: 2 units out and 5 on to the target make 7,
    // so 0.21 to 0.28 s.
    const float duration = length * Engine::Random::Range(kMinFlightTimePerUnit, kMaxFlightTimePerUnit);
    // Both points are in the target's local space, with zero as its origin, so the path travels
    // along with the target.
    coin->DynamicDrop(target->InverseTransformPoint(middle), Engine::Vector3::zero(), duration);
    coin->transform()->SetParent(target);
  }
}

}  // namespace Tarnwick
