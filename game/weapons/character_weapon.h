#pragma once
// What the main character asks of the weapon in its hands. A weapon turns
// the touch stream into shots: it keeps the world point it aims at, drives
// the hands through their aim, shoot and idle states, fires once the aim
// pose is reached, waits out the reload delay between shots and plays the
// scripted super shot. The kinds (bow, knives, shurikens, the gun) derive
// from it; a press on the aiming area reaches the held weapon through
// IAimPointerReceiver.
//
// One shot:
//   1. idle and loaded: can shoot, idle pose, reloaded;
//   2. the first aiming frame of a touch prepares the shot (aiming); the
//      hands reach the aim pose 0.2 s later (aimed);
//   3. the release commits the shot (shooting), the reload delay is owed;
//   4. the first frame that is aimed and committed fires: every action
//      flag drops and the reload delay starts;
//   5. the hands shoot (0.1 s) and return to idle (0.3 s); once both the
//      idle pose and the reload delay are back, a new shot may begin.
#include "core/pools/pool.h"
#include "game/player/aim_pointer.h"
#include "game/player/hands.h"
#include "game/player/touch_data.h"
#include "game/weapons/ammo.h"
#include "game/weapons/kill_effect.h"
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

#include <functional>

namespace Core {

// The kinds of weapon the character can hold; a Gun is a BrassWeapon.
enum class WeaponType { Knife = 0, Bow = 1, Shuriken = 2, Gun = 3 };
TW_ENUM(WeaponType, Knife, Bow, Shuriken, Gun)

}  // namespace Core

namespace Tarnwick {

class AimController;

class CharacterWeapon : public Engine::Behaviour, public IAimPointerReceiver {
  TW_REFLECT(CharacterWeapon, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_weaponAmmoPrefab", _weaponAmmoPrefab);
    v("_delayBetweenShoot", _delayBetweenShoot);
    v("_parent", _parent);
    v("_isUseAiming", _isUseAiming);
    v("_spine", _spine);
    v("_spineRotationOffset", _spineRotationOffset);
    v("_spineAimingRotationOffset", _spineAimingRotationOffset);
    v("_strangeAiming", _strangeAiming);
  }

  // The hands' blends of one shot, in seconds.
  static constexpr float kPrepareShootDuration = 0.2f;
  static constexpr float kShootDuration = 0.1f;
  static constexpr float kIdleDuration = 0.3f;
  // The super shot: the hands draw for 0.5 s and the charge lasts 1.5 s.
  static constexpr float kSuperShootPrepareDuration = 0.5f;
  static constexpr float kSuperShootChargeDuration = 1.5f;
  static constexpr float kSuperShootAimDistance = 10;
  // Projectiles stay where they hit until the level restarts, so a level
  // uses one per shot: the pool holds this many idle from each restart on,
  // more than the shots a level takes, misses included.
  static constexpr int kAmmoReserve = 24;

  // Once, when the game starts: the camera, the touch callbacks, the
  // projectile pool and the rest aim point one unit ahead of the weapon.
  virtual void Init();
  // The equipped skin changed: the weapon shows it. The next touch aims even
  // if it did not begin on the aiming area.
  virtual void UpdateVisual();
  // The first aiming frame: the hands blend into the aim pose.
  virtual void PrepareShoot();
  // Fires the committed shot; every kind calls this first.
  virtual void Shoot();
  // The super shot's charge effect; only the bow has one.
  virtual void StrartSuperShootCharge(KillEffect killEffect) {}
  // The reload delay has passed.
  virtual void Reload();
  // The weapon model's own shot animation (the gun's recoil).
  virtual void ShootAnimation();
  // Every (re)start of a level: projectiles back to the pool (topped up to
  // kAmmoReserve idle), loaded and idle.
  // On the super-shot tutorial level only the super shot may fire first.
  virtual void ResetWeapon();
  // The aim returns to the rest point (the character is about to run).
  virtual void ResetRotation();

  // The touch began on the aiming area.
  void OnPointerDown() override;
  void OnTouchHold(const TouchData& touchData);
  void OnTouchReleased(const TouchData& touchData);

  bool IsPointerDown() const { return _isPointerDown; }
  bool IsReloaded() const { return _isReloaded; }
  bool IsAiming() const { return _isAiming; }
  bool IsAimed() const { return _isAimed; }
  bool IsShooting() const { return _isShooting; }
  bool IsSetedIdlePose() const { return _isSetedIdlePose; }
  bool IsCanShoot() const { return _isCanShoot; }
  bool IsSuperShoot() const { return _isSuperShoot; }
  // The point aimed at, in world space.
  Engine::Vector3 AimPoint() const;
  // Null before Init.
  Core::Pool* PoolAmmo() const { return _poolAmmo.get(); }

  void Update() override;
  // The spine turns after the animation has posed it.
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  // The scripted super shot: the charge, 1.5 s with touches ignored, then
  // the shot's hand blends, the reload delay and `onShoot`.
  void SuperShoot(std::function<void()> onShoot);
  Tarnwick::AimController* _aimController() const;
  // A fresh projectile of this weapon's pool, reset before it is used.
  template <class T>
  T* TakeAmmo() {
    return _poolAmmo ? _poolAmmo->Get<T>([](T* ammo) {
      if (ammo) ammo->ResetAmmo();
    })
                     : nullptr;
  }
  // `position` turned from the local space of `_parent` into world space, and back.
  Engine::Vector3 ParentToWorld(Engine::Vector3 local) const;
  Engine::Vector3 WorldToParent(Engine::Vector3 world) const;
  Engine::Transform* Parent() const { return _parent.get(); }

  bool _isReloaded = true;
  Tween::Sequence _shootAnimationSequence;

 private:
  void SubscribeTouches();
  bool MayAim() const;
  void SetHandsState(Core::HandsAnimationType state, float duration, Tween::Callback onComplete = {});
  // The hands shoot, then return to idle; idle and reloaded, a new shot may begin.
  void PlayShotHands();
  // (Re)starts the reload delay, on real time while the game runs slowed.
  void RestartReload();
  void TurnSpine();
  // The world point under a screen point: what the camera ray meets first,
  // else the ground plane (or, on car levels, a plane ahead of the camera),
  // else a point far along the ray.
  Engine::Vector3 GetShootPoint(Engine::Vector3 screenPosition) const;
  Engine::Vector3 GetTouchPositionByWordZero(Engine::Vector3 screenPosition) const;

  Engine::Ref<Ammo> _weaponAmmoPrefab;
  float _delayBetweenShoot = 0.5f;
  Engine::Ref<Engine::Transform> _parent;
  bool _isUseAiming = false;
  Engine::Ref<Engine::Transform> _spine;
  Engine::Vector3 _spineRotationOffset;
  Engine::Vector3 _spineAimingRotationOffset;
  float _strangeAiming = 1;

  Engine::Vector3 _localFollowPoint;
  Engine::Vector3 _startLocalFollowPoint;
  Tween::Handle _waitReloadTween;
  Engine::Ref<Engine::Camera> _camera;
  bool _isPointerDown = false;
  bool _isAiming = false;
  bool _isAimed = false;
  bool _isShooting = false;
  bool _isSetedIdlePose = true;
  bool _isCanShoot = true;
  bool _isSuperShoot = false;
  Tween::Sequence _superShootSequence;
  Engine::Ref<Core::Pool> _poolAmmo;
  Engine::Subscription _holdSubscription = 0;
  Engine::Subscription _releaseSubscription = 0;
};

}  // namespace Tarnwick
