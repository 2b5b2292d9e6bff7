#pragma once
// The enemy in armour: only an arrow in the head kills it. Any other hit
// clangs off the armour and alerts it, and then it runs to the alarm
// button like any other.
#include "game/enemies/enemy.h"

namespace Tarnwick {

class ArmoredEnemy : public Enemy {
  TW_REFLECT(ArmoredEnemy, Enemy)
 public:
  template <class V>
  void Reflect(V& v) {
    Enemy::Reflect(v);
    v("_headRagdoll", _headRagdoll);
  }

  void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false) override;
  // A hit on `_headRagdoll` is an ordinary hit. Any other hit on the living
  // enemy thuds and alerts it (once), without recording the projectile,
  // pushing or killing. A dead enemy's body takes hits like any other body.
  void Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
           Engine::Vector3 ammoDiraction, Ammo* ammo) override;

 private:
  Engine::Ref<Engine::GameObject> _headRagdoll;  // the head bone, the only place an arrow kills it
};

}  // namespace Tarnwick
