#pragma once
// The gun-like weapon: a plain projectile from the muzzle point, a muzzle
// flash and a short recoil of the model.
#include "game/weapons/character_weapon.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"

namespace Tarnwick {

class BrassWeapon : public CharacterWeapon {
  TW_REFLECT(BrassWeapon, Tarnwick::CharacterWeapon)
 public:
  template <class V>
  void Reflect(V& v) {
    CharacterWeapon::Reflect(v);
    v("_visual", _visual);
    v("_shootParticle", _shootParticle);
    v("_shootingPivot", _shootingPivot);
  }

  // The recoil: the model moves back this far and returns, each way in kRecoilStepDuration.
  static constexpr float kRecoilDistance = 0.05f;
  static constexpr float kRecoilStepDuration = 0.2f;

  void Shoot() override;
  void ShootAnimation() override;

 private:
  Engine::Ref<Engine::Transform> _visual;
  Engine::Ref<Engine::ParticleSystem> _shootParticle;
  Engine::Ref<Engine::Transform> _shootingPivot;
};

}  // namespace Tarnwick
