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
    Held().Reset(TakeAmmo<TAmmo>());
    if (!Held()) return;
    Engine::Transform* t = Held()->transform();
    t->SetParent(transform());
    t->SetLocalPosition(Engine::Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
  }

  void Shoot() override {
    CharacterWeapon::Shoot();
    TAmmo* ammo = Held().get();
    Held().Reset();
    if (!ammo) return;
    Engine::Transform* t = ammo->transform();
    t->SetRotation(Core::QuaternionExtensions::LoockTarget(transform()->position(), AimPoint()));
    ammo->Shoot();
    t->SetParent(PoolAmmo()->transform());
  }

  // Null while the hand is empty.
  TAmmo* HeldAmmo() { return Held().get(); }

 protected:
  // The kind's own field for the projectile in the hand.
  virtual Engine::Ref<TAmmo>& Held() = 0;
};

class KnifeWeapon : public ThrowingWeapon<KnifeAmmo> {
  TW_REFLECT(KnifeWeapon, Tarnwick::CharacterWeapon)

 protected:
  Engine::Ref<KnifeAmmo>& Held() override { return _knifeAmmo; }

 private:
  Engine::Ref<KnifeAmmo> _knifeAmmo;
};

class ShurikenWeapon : public ThrowingWeapon<ShurikenAmmo> {
  TW_REFLECT(ShurikenWeapon, Tarnwick::CharacterWeapon)

 protected:
  Engine::Ref<ShurikenAmmo>& Held() override { return _shurikenAmmo; }

 private:
  Engine::Ref<ShurikenAmmo> _shurikenAmmo;
};

}  // namespace Tarnwick
