/*
 * Moves a projectile on the frame step and looks for hits on the physics step, sweeping spheres
 * from _lastPosition to wherever the flight has brought it. Shoot starts both, a hit sets
 * _isHitted and stops both, and ResetAmmo clears the flags for another flight. Hit sorts what was
 * struck: a destructible prop without a body shatters, a collider with a body goes through HitBody
 * to the car, interaction or enemy handling, and the rest gets the ground effect.
 */
#include "game/weapons/ammo.h"

#include "core/audio/audio_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ragdoll_component.h"
#include "game/flow/game_manager.h"
#include "game/weapons/shot_targets.h"
#include "game/weapons/super_shoot_effect.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

#include <cmath>

namespace Tarnwick {

namespace {
// A step shorter than this has nothing to sweep.
constexpr float kMinSweepDistance = 1e-5f;
constexpr float kRadiusTolerance = 1e-5f;
constexpr float kQuiverDuration = 0.6f;
constexpr float kQuiverStrength = 40;
constexpr int kQuiverVibrato = 8;

void PlayGameplaySound(Core::SoundGameplay sound) {
  if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(sound);
}

void StopTrail(Engine::ParticleSystem* trail, Engine::ParticleStopBehavior behavior) {
  if (trail) trail->Stop(true, behavior);
}
}  // namespace

void Ammo::Start() { CachePoolableElement(); }

// Called from both Start and ResetAmmo, so it does not matter which of them runs first.
void Ammo::CachePoolableElement() {
  if (!_poolableElement) _poolableElement.Reset(GetComponent<Core::PoolableElement>());
}

void Ammo::Shoot() {
  _isShooted = true;
  if (_trailParticle) _trailParticle->Play();
  // The sweep starts from here, so the projectile must already stand in its firing place.
  // Otherwise the first sweep would cover the way from its old position.
  _lastPosition = transform()->position();
}

void Ammo::ResetAmmo() {
  CachePoolableElement();
  _isHitted = false;
  _isShooted = false;
  StopTrail(_trailParticle.get(), Engine::ParticleStopBehavior::StopEmittingAndClear);
  // Handlers last for one flight only, so a listener has to subscribe after the reset and before
  // the shot.
  OnHitted.Clear();
  _lastPosition = transform()->position();
}

void Ammo::Update() {
  if (!_isShooted || _isHitted) return;
  Engine::Transform* t = transform();
  t->SetPosition(t->position() + t->forward() * (_speed * Engine::Time::unscaledDeltaTime));
}

bool Ammo::Sweep(float radius, Engine::Vector3 direction, float distance, uint32_t mask,
                 Engine::RaycastHit& hit) const {
  return Engine::Physics::SphereCast(_lastPosition, radius, direction, hit, distance, mask,
                                     Engine::QueryTriggerInteraction::Ignore);
}

// The wide kill sweep finds enemies near the path; an obstacle on the narrow
// path of this step wins over it, so nothing is killed through a wall.
void Ammo::FixedUpdate() {
  if (!_isShooted || _isHitted) return;
  const Engine::Vector3 position = transform()->position();
  const Engine::Vector3 delta = position - _lastPosition;
  const float distance = delta.magnitude();
  // _lastPosition stays put here, so tiny steps add up until they are long enough to sweep. This
  // also covers a physics step that runs before the next frame has moved the projectile.
  if (distance < kMinSweepDistance) return;

  Engine::RaycastHit hit;
  if (Sweep(_hitRadiusKilling, delta, distance, _killMask, hit)) {
    // With equal radii, such as the default 0.15 for both, the kill sweep is no wider than the
    // flight path, so its hit stands without the obstacle check.
    if (std::abs(_hitRadiusKilling - _hitRadiusCollider) <= kRadiusTolerance) {
      Hit(hit.collider, hit.point, hit.normal);
      return;
    }
    Engine::RaycastHit obstacle;
    // Distances are not compared: an obstacle anywhere within this step's length rejects the wide
    // hit and leaves the decision to the sweep below.
    if (!Sweep(_hitRadiusCollider, transform()->forward(), distance, _obstacleMask, obstacle)) {
      Hit(hit.collider, hit.point, hit.normal);
      return;
    }
  }
  // Reached when the kill sweep found nothing or was overruled by an obstacle, which is then
  // struck in this same step.
  if (Sweep(_hitRadiusCollider, delta, distance, _obstacleMask, hit)) {
    Hit(hit.collider, hit.point, hit.normal);
    return;
  }
  // Only a step without a hit moves the start forward. After a hit it still marks where the last
  // sweep began, and HitEnemy takes the shot's direction from it.
  _lastPosition = position;
}

void Ammo::Hit(Engine::Collider* other, Engine::Vector3 hitPosition, Engine::Vector3 normal) {
  // Set before anything else, so neither Update nor FixedUpdate carries the projectile on after
  // the hit.
  _isHitted = true;
  Engine::Rigidbody* body = other->attachedRigidbody();
  // A prop (a shape without a body of its own) gives way under the shot: it
  // shatters and the projectile leaves with it.
  if (!body && other->GetComponentInParent<IDestructible>()) {
    StopTrail(_trailParticle.get(), Engine::ParticleStopBehavior::StopEmitting);
    // Raised before DestructHit, which may return the projectile to its pool, so that listeners
    // still find it at the place of impact.
    OnHitted.Invoke(_killEffect);
    DestructHit(other);
    return;
  }
  if (body) {
    HitBody(other, body);
  } else {
    TryPlayHitParticle(other->gameObject());
    // It stays where it hit, under its pool rather than under the level's props.
    if (_poolableElement && _poolableElement->Pool()) transform()->SetParent(_poolableElement->Pool()->transform());
  }
  StopTrail(_trailParticle.get(), Engine::ParticleStopBehavior::StopEmitting);
  OnHitted.Invoke(_killEffect);
}

void Ammo::HitBody(Engine::Collider* other, Engine::Rigidbody* body) {
  // Stuck in the body, it moves with it: in the bone it struck, which is
  // only a part of its hips' body while its rider sits in a car.
  Engine::Rigidbody* own = other->GetComponent<Engine::Rigidbody>();
  transform()->SetParent((own ? own : body)->transform());
  Engine::GameObject* bodyObject = body->gameObject();
  // The car tag is read from the struck collider, the others from the object that owns the body. A
  // car thus takes damage only through colliders that carry the tag.
  if (other->CompareTag("CarDamage")) {
    HitCar(body);
  } else if (bodyObject->CompareTag("Interact") || bodyObject->CompareTag("SurveillanceCamera")) {
    if (auto* interact = bodyObject->GetComponent<IInteract>())
      interact->Interact(other->ClosestPoint(transform()->position()));
    PlayGameplaySound(Core::SoundGameplay::HitGround);
  } else if (bodyObject->GetComponent<EnemyRagdollComponent>()) {
    HitEnemy(other, body);
  } else {
    TryPlayHitParticle(bodyObject);
  }
}

// A super shot leaves out the car sound. A body without IDamageableCar gets the sound but no
// damage, and without a game manager the car is damaged rather than killed outright.
void Ammo::HitCar(Engine::Rigidbody* body) {
  if (!SuperShootEffect::IsActiveSuperShot()) PlayGameplaySound(Core::SoundGameplay::HitCar);
  auto* car = body->GetComponent<IDamageableCar>();
  if (!car) return;
  const GameManager* game = GameManager::Instance();
  if (game && game->IsKillCarWithAmmoEffect())
    car->Kill(true);
  else
    car->Damage();
}

// Needs a body with an EnemyRagdollComponent, which HitBody has checked before calling.
void Ammo::HitEnemy(Engine::Collider* other, Engine::Rigidbody* body) {
  Tarnwick::Enemy* enemy = body->GetComponent<EnemyRagdollComponent>()->Enemy();
  if (!enemy) return;
  const Engine::Vector3 position = transform()->position();
  enemy->Hit(_killEffect, other->gameObject(), other->ClosestPoint(position), (position - _lastPosition).normalized(),
             this);
}

void Ammo::TryPlayHitParticle(Engine::GameObject* hitted) {
  if (hitted->CompareTag("Enemy") || hitted->CompareTag("EnemyRagdoll") || hitted->CompareTag("SurveillanceCamera"))
    return;
  if (_hitGroundParticle) _hitGroundParticle->Play();
  // A car part still shows the dust but not the ground sound, and a super shot silences that sound
  // everywhere.
  if (!hitted->CompareTag("CarDamage") && !SuperShootEffect::IsActiveSuperShot())
    PlayGameplaySound(Core::SoundGameplay::HitGround);
}

void Ammo::DestructHit(Engine::Collider* other) {
  if (auto* destructible = other->GetComponentInParent<IDestructible>()) destructible->Destruct();
  // Outside a pool there is nothing to return to, and the projectile stays in the scene.
  if (_poolableElement) _poolableElement->Return();
}

void Ammo::StickInto(Engine::Vector3 hitPosition, Engine::Vector3 normal) {
  Engine::Transform* t = transform();
  t->SetPosition(hitPosition);
  Engine::Vector3 angles = Engine::Quaternion::LookRotation(-normal).eulerAngles();
  // Only the tilt comes from the surface. A vertical wall gives a pitch of 0, so the projectile
  // sits level, while a flat floor gives 90, so it points straight down; the yaw of the flight is
  // kept in both.
  angles.y = t->eulerAngles().y;
  t->SetEulerAngles(angles);
}

// The shake swings only the local y angle, by a strength of 40 degrees over 0.6 seconds. Its
// callbacks check the reference because the model may be destroyed meanwhile, and the tween is
// tied to the model so that Tween::Kill on that model ends it.
void Ammo::Quiver(Engine::Transform* visual, bool isIndependentUpdate) {
  Engine::Ref<Engine::Transform> target(visual);
  Tween::Shake([target] { return target ? target->localEulerAngles() : Engine::Vector3::zero(); },
               [target](Engine::Vector3 angles) {
                 if (target) target->SetLocalEulerAngles(angles);
               },
               kQuiverDuration, Engine::Vector3{0, kQuiverStrength, 0}, kQuiverVibrato, 0, true)
      .SetTarget(visual)
      .SetUpdate(Tween::UpdateType::Normal, isIndependentUpdate);
}

}  // namespace Tarnwick
