#pragma once
// The bow's arrow. Its kill effect comes from the bow and shows on the arrow
// as one of its effect visuals; it carries the super shot's charge effect at
// its super-shot pivot, and quivers where it sticks.
#include "game/weapons/ammo.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <map>

namespace Tarnwick {

class ArrowAmmo : public Ammo {
  TW_REFLECT(ArrowAmmo, Tarnwick::Ammo)
 public:
  template <class V>
  void Reflect(V& v) {
    Ammo::Reflect(v);
    v("_visual", _visual);
    v("_pivotSuperShoot", _pivotSuperShoot);
    v("_effectToVisual", _effectToVisual);
  }

  // Shows the visual of `killEffect` and hides the others.
  void SetKillEffect(Tarnwick::KillEffect killEffect);
  Engine::Transform* PivotSuperShoot() const { return _pivotSuperShoot.get(); }
  Engine::Transform* Visual() const { return _visual.get(); }

  void Hit(Engine::Collider* other, Engine::Vector3 hitPosition, Engine::Vector3 normal) override;
  void ResetAmmo() override;
  void OnDisable() override;

 private:
  void StraightenVisual();

  Engine::Ref<Engine::Transform> _visual;
  Engine::Ref<Engine::Transform> _pivotSuperShoot;
  std::map<Tarnwick::KillEffect, Engine::Ref<Engine::GameObject>> _effectToVisual;
};

}  // namespace Tarnwick
