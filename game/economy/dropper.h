#pragma once
// Drops the experience coins of kills and broken things. Ground drops jump
// out around the victim and then fly into the player; moving drops fly a
// curve onto a moving parent (the player on a car level). Every coin counts
// 10 experience once, when it goes back to the pool.
#include "core/pools/pool.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class Money;

class Dropper : public Engine::Behaviour {
  TW_REFLECT(Dropper, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_pool", _pool);
    v("_randomRangeDropPosition", _randomRangeDropPosition);
  }

  static constexpr float kDurationOnGround = 0.5f;

  // Every coin out of the pool goes back, and so counts as collected: a
  // level that ends with coins in the air still gets all of them.
  void ReturnAll();
  // Ground drops of `count` coins around `centerPosion` (a killed enemy, a
  // broken object).
  void DropXpFromEnemy(Engine::Vector3 centerPosion, int count);
  void DropFromObstacle(Engine::Vector3 centerPosion, int count);
  void DropXp(Engine::Vector3 centerPosion, int count);
  // `count` coins fly from `centerPosion` onto `parent` while it moves;
  // with no parent they drop on the ground instead.
  void DynamicDrop(Engine::Vector3 centerPosion, Engine::GameObject* parent, int count);
  // A uniformly random point on the level circle of `radius` round the centre.
  static Engine::Vector3 RandomPointOnCircleEdge(float radius, Engine::Vector3 centerPositon);

 private:
  void DynamicDrop(Engine::Vector3 centerPosion, int count, Engine::GameObject* parent);
  // A coin from the pool, set at `centerPosion` before anything sees it.
  Money* TakeCoin(Engine::Vector3 centerPosion);
  Engine::Vector3 RandomLandingPoint(Engine::Vector3 centerPosion) const;

  Engine::Ref<Core::Pool> _pool;
  Engine::Vector2 _randomRangeDropPosition{1, 2};  // nearest (x) and farthest (y) landing distance
};

}  // namespace Tarnwick
