#pragma once
// Drops the experience coins of kills; the coins fly into the player and
// add to the level's experience. The drops join with the coins.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "pools/pool.h"

namespace Tarnwick {

class Dropper : public Engine::Behaviour {
  TW_REFLECT(Dropper, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_pool", _pool);
    v("_randomRangeDropPosition", _randomRangeDropPosition);
  }

  // Every coin out of the pool goes back (and counts as collected).
  void ReturnAll();
  // `count` coins jump out around `centerPosion`, land, then fly into the player.
  void DropXpFromEnemy(Engine::Vector3 centerPosion, int count);
  // `count` coins fly from `centerPosion` to `parent` while it moves (car levels).
  void DynamicDrop(Engine::Vector3 centerPosion, Engine::GameObject* parent, int count);

 private:
  Engine::Ref<Core::Pool> _pool;
  Engine::Vector2 _randomRangeDropPosition{1, 2};  // nearest and farthest landing distance
};

}  // namespace Tarnwick
