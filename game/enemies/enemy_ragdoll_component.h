#pragma once
// Sits on every ragdoll bone that can be hit, so that a projectile stuck in
// a bone finds the enemy it belongs to.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class Enemy;
class EnemyBase;

class EnemyRagdollComponent : public Engine::Behaviour {
  TW_REFLECT(EnemyRagdollComponent, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_enemyBase", _enemyBase);
  }

  // Designers point the bone at its model; a bone left without one takes the
  // nearest model among its parents when it wakes.
  void Awake() override;

  Tarnwick::EnemyBase* EnemyBase() const { return _enemyBase.get(); }
  // The enemy of the bone's model; null for a stray bone.
  Tarnwick::Enemy* Enemy() const;

 private:
  Engine::Ref<Tarnwick::EnemyBase> _enemyBase;
};

}  // namespace Tarnwick
