#pragma once
// Throwing knives and shurikens: the model spins a quarter turn about its x
// axis every `_timeVisualRotation` seconds while the projectile flies, and
// stops, straightens and quivers where it sticks. Held in the hand and at
// rest in the pool, the model keeps its start rotation.
#include "game/weapons/ammo.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class ThrownAmmo : public Ammo {
  TW_REFLECT(ThrownAmmo, Tarnwick::Ammo)
 public:
  template <class V>
  void Reflect(V& v) {
    Ammo::Reflect(v);
    v("_visual", _visual);
    v("_timeVisualRotation", _timeVisualRotation);
    v("_startVisualLocalRotation", _startVisualLocalRotation);
  }

  Engine::Transform* Visual() const { return _visual.get(); }

  void Shoot() override;
  void Hit(Engine::Collider* other, Engine::Vector3 hitPosition, Engine::Vector3 normal) override;
  void ResetAmmo() override;
  void OnDisable() override;

 private:
  void StopSpin();

  Engine::Ref<Engine::Transform> _visual;
  float _timeVisualRotation = 0.1f;
  Engine::Vector3 _startVisualLocalRotation{-90, 0, 0};
};

class KnifeAmmo : public ThrownAmmo {
  TW_REFLECT(KnifeAmmo, Tarnwick::ThrownAmmo)
};

class ShurikenAmmo : public ThrownAmmo {
  TW_REFLECT(ShurikenAmmo, Tarnwick::ThrownAmmo)
};

}  // namespace Tarnwick
