#pragma once
// Throwing knives and shurikens: one projectile rests in the hand; a shot
// throws it at the aim point and the hand stays empty until the reload
// delay brings the next one.
#include "core/extensions/extensions.h"
#include "game/weapons/character_weapon.h"
#include "game/weapons/thrown_ammo.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

template <class TAmmo>
class ThrowingWeapon : public CharacterWeapon {
 public:
  void Init() override {
    CharacterWeapon::Init();
    Reload();
  }

  void Reload() override {
    CharacterWeapon::Reload();
    _heldAmmo.Reset(TakeAmmo<TAmmo>());
    if (!_heldAmmo) return;
    Engine::Transform* t = _heldAmmo->transform();
    t->SetParent(transform());
    t->SetLocalPosition(Engine::Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
  }

  void Shoot() override {
    CharacterWeapon::Shoot();
    TAmmo* ammo = _heldAmmo.get();
    _heldAmmo.Reset();
    if (!ammo) return;
    Engine::Transform* t = ammo->transform();
    t->SetRotation(Core::QuaternionExtensions::LoockTarget(transform()->position(), AimPoint()));
    ammo->Shoot();
    t->SetParent(PoolAmmo()->transform());
  }

  // Null while the hand is empty.
  TAmmo* HeldAmmo() const { return _heldAmmo.get(); }

 private:
  Engine::Ref<TAmmo> _heldAmmo;
};

class KnifeWeapon : public ThrowingWeapon<KnifeAmmo> {
  TW_REFLECT(KnifeWeapon, Tarnwick::CharacterWeapon)
};

class ShurikenWeapon : public ThrowingWeapon<ShurikenAmmo> {
  TW_REFLECT(ShurikenWeapon, Tarnwick::CharacterWeapon)
};

}  // namespace Tarnwick
