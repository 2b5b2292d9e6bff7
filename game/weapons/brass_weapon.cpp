/*
 * Sends one pooled projectile from the muzzle point towards the aim point and kicks the model back
 * along its local z axis. The base Shoot runs first, so the reload starts and the recoil plays
 * even when the pool yields no projectile.
 */
#include "game/weapons/brass_weapon.h"

#include "core/extensions/extensions.h"
#include "game/weapons/ammo.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

void BrassWeapon::Shoot() {
  CharacterWeapon::Shoot();
  ShootAnimation();
  Ammo* bullet = TakeAmmo<Ammo>();
  if (!bullet) return;
  Engine::Transform* t = bullet->transform();
  t->SetRotation(Core::QuaternionExtensions::LoockTarget(transform()->position(), AimPoint()));
  if (_shootingPivot) t->SetPosition(_shootingPivot->position());
  bullet->Shoot();
}

void BrassWeapon::ShootAnimation() {
  CharacterWeapon::ShootAnimation();
  if (_shootParticle) _shootParticle->Play();
  if (!_visual) return;
  Engine::Ref<Engine::Transform> visual = _visual;
  auto moveZ = [visual](float z) {
    return Tween::To([visual] { return visual ? visual->localPosition().z : 0.0f; },
                     [visual](float value) {
                       if (!visual) return;
                       Engine::Vector3 p = visual->localPosition();
                       p.z = value;
                       visual->SetLocalPosition(p);
                     },
                     z, kRecoilStepDuration);
  };
  // The second leg ends at z = 0, not at the z it started from, so the model must rest at 0: it
  // reaches -0.05 after 0.2 s and 0 after 0.4 s.
  _shootAnimationSequence = Tween::NewSequence().Append(moveZ(-kRecoilDistance)).Append(moveZ(0));
}

}  // namespace Tarnwick
