#pragma once
// Sits on every ragdoll bone that can be hit, so that a projectile stuck in
// a bone finds the enemy it belongs to.
#include "engine/object.h"
#include "engine/reflect.h"

namespace Tarnwick {

class Enemy;

class EnemyRagdollComponent : public Engine::Behaviour {
  TW_REFLECT(EnemyRagdollComponent, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }

  // The nearest Enemy among the bone's parents; null for a stray bone.
  Tarnwick::Enemy* Enemy() const;
};

}  // namespace Tarnwick
