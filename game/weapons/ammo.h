#pragma once
// A projectile of the player: an arrow, a knife, a shuriken or a bullet. It
// flies straight along its forward axis on unscaled time, sweeps spheres
// along its path every physics step and sticks in the first thing it meets.
// Projectiles live in their weapon's pool and stay where they hit until the
// pool is emptied.
#include "core/pools/pool.h"
#include "game/weapons/kill_effect.h"
#include "platform/engine/event.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"

#include <cstdint>

namespace Engine {
class Collider;
class Rigidbody;
struct RaycastHit;
}

namespace Tarnwick {

class Ammo : public Engine::Behaviour {
  TW_REFLECT(Ammo, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_speed", _speed);
    v("_trailParticle", _trailParticle);
    v("_hitGroundParticle", _hitGroundParticle);
    v("_hitRadiusCollider", _hitRadiusCollider);
    v("_hitRadiusKilling", _hitRadiusKilling);
    v("_obstacleMask", _obstacleMask);
    v("_killMask", _killMask);
    v("_hitPoint", _hitPoint);
  }

  // The weapon has placed and aimed the projectile: it starts to fly.
  virtual void Shoot();
  // Back to unfired: taken from the pool, or reloaded by the gun.
  virtual void ResetAmmo();
  // The projectile met `other` at a point with the surface normal there.
  virtual void Hit(Engine::Collider* other, Engine::Vector3 hitPosition, Engine::Vector3 normal);
  // Breaks the destructible object that `other` belongs to and goes back to the pool.
  virtual void DestructHit(Engine::Collider* other);

  void SetNewRadiusKill(float radius) { _hitRadiusKilling = radius; }
  Tarnwick::KillEffect KillEffect() const { return _killEffect; }
  bool IsHitted() const { return _isHitted; }
  bool IsShooted() const { return _isShooted; }
  // The pool handle, cached when the projectile starts; null outside a pool.
  Core::PoolableElement* PoolableElement() const { return _poolableElement.get(); }

  float HitRadiusKilling() const { return _hitRadiusKilling; }
  float HitRadiusCollider() const { return _hitRadiusCollider; }

  // Raised once per hit, walls included.
  Engine::Event<Tarnwick::KillEffect> OnHitted;

  void Start() override;
  // Flight: straight ahead on real time, so slow motion does not slow it.
  void Update() override;
  // The sweeps along the way flown since the last physics step.
  void FixedUpdate() override;

 protected:
  void SetKillEffectValue(Tarnwick::KillEffect effect) { _killEffect = effect; }
  // Takes the hit position and tilts into the surface along -normal while
  // keeping the projectile's heading (its world yaw).
  void StickInto(Engine::Vector3 hitPosition, Engine::Vector3 normal);
  // Shakes a model's local rotation about its up axis, as a stuck projectile quivers.
  static void Quiver(Engine::Transform* visual, bool isIndependentUpdate);

  float _speed = 1;
  Engine::Ref<Engine::ParticleSystem> _trailParticle;
  Engine::Ref<Engine::ParticleSystem> _hitGroundParticle;
  float _hitRadiusCollider = 0.15f;
  float _hitRadiusKilling = 0.15f;
  Engine::LayerMask _obstacleMask;
  Engine::LayerMask _killMask;
  Engine::Vector3 _hitPoint;
  bool _isHitted = false;
  bool _isShooted = false;
  Engine::Vector3 _lastPosition;
  Engine::Ref<Core::PoolableElement> _poolableElement;

 private:
  // The first shape a sphere meets sweeping from _lastPosition; triggers are
  // passed through, so they never stop a projectile nor hide what lies behind.
  bool Sweep(float radius, Engine::Vector3 direction, float distance, uint32_t mask, Engine::RaycastHit& hit) const;
  void HitBody(Engine::Collider* other, Engine::Rigidbody* body);
  void HitCar(Engine::Rigidbody* body);
  void HitEnemy(Engine::Collider* other, Engine::Rigidbody* body);
  // Dust and the ground sound, unless what was hit is an enemy or a camera.
  void TryPlayHitParticle(Engine::GameObject* hitted);
  void CachePoolableElement();

  Tarnwick::KillEffect _killEffect = Tarnwick::KillEffect::Default;
};

}  // namespace Tarnwick
