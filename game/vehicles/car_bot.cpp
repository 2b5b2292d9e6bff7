/*
 * Drives an enemy car on physics wheels toward a set target and takes it from damage to wreck.
 * Init has to run first: it gathers the wheels that the driving code loops over and ties the
 * driver's death to the car's. In a fixed step FixedUpdate works out the target point, Drive
 * handles torque, arrival and the speed limit, and Steer turns the front wheels by the
 * _wheelsAngle left for it. Explosions, rams, lost chases and a dead driver all end in Kill, which
 * clears _isLive so that its work is done once, and then a destruction effect plays.
 */
#include "game/vehicles/car_bot.h"

#include "core/audio/audio_manager.h"
#include "game/economy/dropper.h"
#include "game/economy/gift_controller.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/vehicles/level_with_car.h"
#include "game/vehicles/main_car_mover.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"

#include <cmath>

namespace Tarnwick {

namespace {
constexpr float kGroundProbeHeight = 100;
constexpr float kDropHeight = 1;
constexpr float kExplosionVolume = 0.8f, kDestructionVolume = 0.65f;
// A wreck brakes a little, its wheels lose weight and grip, the body most of its mass.
constexpr float kWreckBrake = 0.25f, kWreckWheelMass = 0.5f, kWreckBodyMass = 0.1f;
// The spin: thrown up and aside, turning over and round.
constexpr float kSpinUp = 8, kSpinAside = 2, kSpinRoll = 70;
constexpr int kSpinYawRange = 60;
// Poison: the wreck waits, then sinks into its puddle.
constexpr float kPoisonDelay = 1.5f, kPuddleHeight = 0.376f, kSinkDepth = 5, kSinkDuration = 3, kPuddleGrowth = 1.5f;

Core::SoundSettings DestructionSound(float volume) { return Core::SoundSettings(true, volume, false, 1, 1, 500, nullptr); }

// Without a game or level manager the answer is false, so FixedUpdate then drops no car for
// falling behind.
bool IsChase() {
  const GameManager* game = GameManager::Instance();
  return game && game->LevelManager() && game->LevelManager()->CurrentLevel().LevelType() == LevelType::Chase;
}
}  // namespace

// Call it once per car: it appends to _wheels and adds handlers to the riders, so a second call
// would double both.
void CarBot::Init(float torqueMultiplayer, float maxTorque, float maxVelocity) {
  _torqueMultiplayer = torqueMultiplayer;
  _maxTorque = maxTorque;
  _maxVelocity = maxVelocity;
  // The body takes its centre of mass in its own local space, hence the conversion from the
  // marker's world position.
  if (_centerMass && _rigidbody)
    _rigidbody->SetCenterOfMass(_rigidbody->transform()->InverseTransformPoint(_centerMass->position()));
  for (Wheel* wheel : gameObject()->GetComponentsInChildren<Wheel>(true)) _wheels.emplace_back(wheel);
  if (_rigidbody) {
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(_rigidbody->position() + Engine::Vector3::up() * kGroundProbeHeight,
                                 Engine::Vector3::down(), hit))
      _rigidbody->transform()->SetPosition(hit.point);
  }
  // Drawn once per car, so a wreck keeps turning to one side instead of twitching between the two.
  _randomAngleAfterDeath = Engine::Random::Range(0, 2) == 0 ? -kAngleAfterDeath : kAngleAfterDeath;
  // Read once: the car tutorial completes only when a chase is won, when no car rams any more.
  _isCarTutorialComplete = TutorialController::IsComplete(TutorialState::FirstShootOnLevelWithCar);
  Engine::Ref<CarBot> self(this);
  for (const auto& enemy : _enemiesInCar) {
    if (!enemy) continue;
    // The character counts the riders it shoots; those who die with their car are not its kills.
    enemy->OnKilled += [](bool isKilledByPlayer, Enemy* killed) {
      GameManager* game = GameManager::Instance();
      if (isKilledByPlayer && game && game->GameState() == GameState::Gameplay) game->MainCharacter()->KilledEnemy(killed);
    };
    if (enemy->IsDriver()) {
      // Passes on who made the kill. When Kill itself brings down the driver, _isLive is already
      // false and this call returns at once.
      enemy->OnKilled += [self](bool isKilledByPlayer, Enemy*) {
        if (self) self->Kill(isKilledByPlayer);
      };
    } else if (enemy->IsUseRandom()) {
      // A passenger marked as random is present half the time; KillRidersWithSuperShot skips the
      // ones switched off here.
      enemy->gameObject()->SetActive(Engine::Random::Range(0, 2) == 0);
    } else {
      enemy->gameObject()->SetActive(true);
    }
  }
}

// Returns the first rider marked as driver, or null if there is none.
EnemyInCar* CarBot::Driver() const {
  for (const auto& enemy : _enemiesInCar)
    if (enemy && enemy->IsDriver()) return enemy.get();
  return nullptr;
}

// Each overload replaces both the target and what happens on arrival. OnCompleteDestination is not
// touched, so a target with a callback needs it set separately.
void CarBot::SetNewTarget(Engine::Transform* target, Core::CarCompleteDestinationType type) {
  _carCompleteDestinationType = type;
  _carFollowData.SetTransform(target);
}

void CarBot::SetNewTarget(Engine::Vector3 target, Core::CarCompleteDestinationType type) {
  _carCompleteDestinationType = type;
  _carFollowData.SetPosition(target);
}

void CarBot::SetNewTarget(Engine::Transform* target, Engine::Vector3 offset, Core::CarCompleteDestinationType type) {
  _carCompleteDestinationType = type;
  _carFollowData.SetDynamicPoint(target, offset);
}

float CarBot::Yaw() const { return transform()->rotation().eulerAngles().y; }

// --- driving ---------------------------------------------------------------------

void CarBot::Update() {
  // Only the look of the wheels is updated per frame; forces and steering belong to FixedUpdate.
  for (const auto& wheel : _wheels)
    if (wheel) wheel->UpdateVisual();
}

// Does nothing until a target is set, and again after a Stop arrival has reset it.
void CarBot::FixedUpdate() {
  if (!_rigidbody || _carFollowData.CarFollowType() == Core::CarFollowType::Nan) return;
  Engine::Vector3 target = _carFollowData.GetPosition();
  const Engine::Vector3 position = _rigidbody->position();
  // The sideways shift depends on the car's own z, so it weaves as it advances, by at most
  // _sinStrange either way. _sinStep must not be zero.
  if (IsFollowPlayer) target.x += std::sin(position.z / _sinStep) * _sinStrange;
  const float distance = Engine::Vector3::Distance(position, target);
  if (_isLive)
    Drive(target, distance);
  else
    _wheelsAngle = Yaw() + _randomAngleAfterDeath;
  Steer();
  // A car that reached a Stop target has nothing to fall behind.
  if (_carFollowData.CarFollowType() != Core::CarFollowType::Nan && IsChase() && distance >= kLostDistance) {
    // Killing before hiding lets the OnKilled listeners hear of it; for a car that is already a
    // wreck, Kill returns and only the hiding is left.
    Kill(false);
    gameObject()->SetActive(false);
  }
}

void CarBot::Drive(Engine::Vector3 target, float distance) {
  // Points from the target to the car, the reverse of the way to drive; Steer takes the half turn
  // off again. Right on top of the target there is no direction, so the last angle stays.
  const Engine::Vector3 away = _rigidbody->position() - target;
  if (away.sqrMagnitude() > 1e-8f) _wheelsAngle = Engine::Quaternion::LookRotation(away).eulerAngles().y;
  const float torque = std::clamp(_torqueMultiplayer, -_maxTorque, _maxTorque);
  // Wheels behind the car's origin drive, and those ahead of it steer. The torque does not depend
  // on distance; the speed limit below holds the car back.
  for (const auto& wheel : _wheels)
    if (wheel && wheel->WheelCollider() && wheel->WheelCollider()->transform()->localPosition().z < 0)
      wheel->WheelCollider()->SetMotorTorque(torque);
  if (_carCompleteDestinationType != Core::CarCompleteDestinationType::Nan && distance < _distanceToReachPoint) {
    // Copied because the callback may set a new target, and with it a new type.
    const auto type = _carCompleteDestinationType;
    if (type == Core::CarCompleteDestinationType::Callback || type == Core::CarCompleteDestinationType::StopAndCallback)
      if (auto callback = std::exchange(OnCompleteDestination, nullptr)) callback();
    if (type == Core::CarCompleteDestinationType::Stop || type == Core::CarCompleteDestinationType::StopAndCallback)
      _carFollowData.Reset();
  }
  // A follower slows as it closes in: with a factor of 0.5 and a maximum of 10 it may do 10 from
  // 20 units away or more, 4 at 8 units, and 0 on the spot.
  const float limit = IsFollowPlayer ? std::clamp(distance * _followPlayeVelocityMiltiply, 0.0f, _maxVelocity) : _maxVelocity;
  const Engine::Vector3 velocity = _rigidbody->velocity();
  if (velocity.magnitude() > limit) _rigidbody->SetVelocity(velocity.normalized() * limit);
  UpdateRam(distance);
}

// Close to its place the car decides to ram; after `_timeToRam` of play
// (once the car tutorial is done) it drives at the player's car itself.
void CarBot::UpdateRam(float distance) {
  GameManager* game = GameManager::Instance();
  if (!game || game->GameState() != GameState::Gameplay) return;
  // Once set, this stays set, so dropping back does not call off the ram. The countdown starts at
  // the step after.
  if (!_isNeedRam) {
    if (distance <= _distanceToRam) _isNeedRam = true;
    return;
  }
  if (_isRamming || !_isCarTutorialComplete) return;
  _timeToRam -= Engine::Time::fixedDeltaTime;
  if (_timeToRam > 0) return;
  _isRamming = true;
  if (_alertParticle) _alertParticle->Play();
  // With no arrival type, reaching the player's car neither stops the ram nor fires a callback.
  _carCompleteDestinationType = Core::CarCompleteDestinationType::Nan;
  const LevelWithCar* chase = game->LevelManager()->CurrentLevel().GetLevel<LevelWithCar>();
  if (chase && chase->MainCarMover()) _carFollowData.SetTransform(chase->MainCarMover()->transform());
}

// The front wheels turn toward the target, at most 45 degrees either way.
void CarBot::Steer() {
  // Wraps the difference into -180 up to 180 and removes the half turn from Drive. With yaw 10 and
  // the target at bearing 40, _wheelsAngle is 220: 210 - 180 = 30. At bearing 300 it is 120, which
  // gives -70, cut to -45.
  const float toTarget = -180.0f + Engine::Mathf::Repeat(_wheelsAngle - Yaw(), 360.0f);
  const float angle = std::clamp(toTarget, -kMaxSteerAngle, kMaxSteerAngle);
  const float t = Engine::Time::fixedDeltaTime * kSteerRate;
  for (const auto& wheel : _wheels) {
    Engine::WheelCollider* collider = wheel ? wheel->WheelCollider() : nullptr;
    // Moves a share of the remaining gap at each step, so the wheels ease toward the angle instead
    // of snapping.
    if (collider && collider->transform()->localPosition().z > 0)
      collider->SetSteerAngle(Engine::Mathf::Lerp(collider->steerAngle(), angle, t));
  }
}

// A car that is not ramming may touch the player without harm. Kill clears _isLive, so a second
// player collider entered later does no more damage.
void CarBot::OnTriggerEnter(Engine::Collider* other) {
  if (!_isLive || !_isRamming || !other->CompareTag("Player")) return;
  const GameManager* game = GameManager::Instance();
  const LevelWithCar* chase = game ? game->LevelManager()->CurrentLevel().GetLevel<LevelWithCar>() : nullptr;
  if (chase && chase->MainCarMover()) chase->MainCarMover()->Damage();
  Kill(false);
}

// --- damage and death --------------------------------------------------------------

void CarBot::Damage() {
  if (!_isLive) return;
  // Switches on the count before the decrement: from 3, the first hit smokes, the second burns and
  // the third explodes. With a higher start, the hits before 3 show nothing.
  switch (_lifeCount--) {
    case 3:
      if (_brokenSmoke) _brokenSmoke->Play();
      break;
    case 2:
      if (_fire) _fire->Play();
      break;
    case 1: Explosion(true); break;
    default: break;
  }
}

void CarBot::DropXp(int count) {
  GameManager* game = GameManager::Instance();
  if (!game || !game->XpDropper()) return;
  game->XpDropper()->DynamicDrop(transform()->position() + Engine::Vector3::up() * kDropHeight,
                                 game->MainCharacter()->gameObject(), count);
}

// Meant for a live car, as Damage ensures: the experience and the blast come before the guard in
// Kill.
void CarBot::Explosion(bool isPlaySound) {
  const GameManager* game = GameManager::Instance();
  DropXp(game && game->LevelManager()->CurrentLevel().IsBonusLevel() ? 1 : 2);
  if (_fire) _fire->Stop();
  if (_explosion) _explosion->Play();
  Kill(true);
  if (Core::AudioManager* audio = Core::AudioManager::Instance(); audio && isPlaySound)
    audio->PlaySound(Core::SoundEnemyCarDestruction::Explosion, DestructionSound(kExplosionVolume));
}

void CarBot::Kill(bool isKilledByPlayer) {
  if (!_isLive) return;
  // Cleared before anything else, because the rider deaths and listeners below can call Kill
  // again.
  _isLive = false;
  for (const auto& wheel : _wheels) {
    Engine::WheelCollider* collider = wheel ? wheel->WheelCollider() : nullptr;
    if (!collider) continue;
    collider->SetMotorTorque(0);
    // With _maxTorque at 200 this brakes at 50, so the wreck rolls on for a while instead of
    // stopping dead.
    collider->SetBrakeTorque(_maxTorque * kWreckBrake);
    collider->SetMass(collider->mass() * kWreckWheelMass);
    Engine::WheelFrictionCurve sideways = collider->sidewaysFriction();
    // Without sideways grip the wreck slides rather than following its wheels.
    sideways.stiffness = 0;
    collider->SetSidewaysFriction(sideways);
  }
  Engine::Vector3 velocity;
  if (_rigidbody) {
    _rigidbody->SetMass(_rigidbody->mass() * kWreckBodyMass);
    velocity = _rigidbody->velocity();
  }
  for (const auto& enemy : _enemiesInCar)
    if (enemy && enemy->IsLive()) enemy->KillInCar(velocity, false);
  // Listeners hear of the death before the destruction effect starts.
  OnKilled.Invoke(isKilledByPlayer, this);
  if (_alertParticle) _alertParticle->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
  // Deaths not credited to the player get smoke without a sound, and no bow effect.
  if (!isKilledByPlayer) {
    DestructWithEffect(CarDestructionType::Smoke, false);
    return;
  }
  GameManager* game = GameManager::Instance();
  // The bow's effect needs both the ammo flag and a selected bow; failing that the level manager
  // draws the type, and without a manager it is smoke.
  if (game && game->IsKillCarWithAmmoEffect() && game->GiftController() && game->GiftController()->SelectedBowEffectData())
    KillWithEffect(game->GiftController()->SelectedBowEffectData()->KillEffect);
  else if (game && game->LevelManager())
    DestructWithEffect(CarDestructionType(game->LevelManager()->RandomCarDestructType()), true);
  else
    DestructWithEffect(CarDestructionType::Smoke, true);
}

void CarBot::KillWithEffect(KillEffect killEffect) {
  DropXp(2);
  if (Core::AudioManager* audio = Core::AudioManager::Instance())
    audio->PlaySound(Core::SoundEnemyCarDestruction::Explosion, DestructionSound(kExplosionVolume));
  GameManager* game = GameManager::Instance();
  const auto randomType = [game] {
    return game && game->LevelManager() ? CarDestructionType(game->LevelManager()->RandomCarDestructType())
                                        : CarDestructionType::Smoke;
  };
  switch (killEffect) {
    case KillEffect::Poison: {
      if (_hitPoisonParticle) _hitPoisonParticle->Play();
      Engine::Ref<CarBot> self(this);
      _poisonDelay = Tween::DelayedCall(kPoisonDelay, [self] {
                       if (self) self->SinkInPoison();
                     }).SetTarget(this);
      // Smoke is the one type that neither throws the body nor breaks wheels, so the wreck is left
      // whole for SinkInPoison.
      DestructWithEffect(CarDestructionType::Smoke, true);
      break;
    }
    case KillEffect::Electro:
      if (_electroBodyParticle) _electroBodyParticle->Play();
      DestructWithEffect(randomType(), true);
      break;
    default: DestructWithEffect(randomType(), true); break;
  }
}

void CarBot::SinkInPoison() {
  if (_poisonPuddle) {
    Engine::Transform* puddle = _poisonPuddle->transform();
    Engine::Vector3 at = puddle->position();
    at.y = kPuddleHeight;
    puddle->SetPosition(at);
    // Moved out to the car's parent so that the puddle stays on the ground while the car sinks.
    puddle->SetParent(transform()->parent(), true);
    // Read after the change of parent, since local scale is relative to the parent, and before the
    // zeroing, since it is the size to grow back to.
    const Engine::Vector3 size = puddle->localScale();
    puddle->SetLocalScale(Engine::Vector3::zero());
    _poisonPuddle->SetActive(true);
    Engine::Ref<Engine::Transform> grown(puddle);
    _puddleGrowth = Tween::To([grown] { return grown ? grown->localScale() : Engine::Vector3::zero(); },
                              [grown](Engine::Vector3 s) {
                                if (grown) grown->SetLocalScale(s);
                              },
                              size, kPuddleGrowth)
                        .SetTarget(this);
  }
  for (const auto& enemy : _enemiesInCar)
    if (enemy && enemy->RagdollController()) enemy->RagdollController()->SetKinematic(true);
  // Wheel colliders would go on meeting the ground while the body is moved down through it.
  for (const auto& wheel : _wheels)
    if (wheel && wheel->WheelCollider()) wheel->WheelCollider()->SetEnabled(false);
  if (!_rigidbody) return;
  _rigidbody->SetIsKinematic(true);
  Engine::Ref<Engine::Rigidbody> body = _rigidbody;
  // Measured from where the body is now: from y = 0.4 it ends at -4.6.
  const Engine::Vector3 to = body->position() - Engine::Vector3::up() * kSinkDepth;
  _sinking = Tween::To([body] { return body ? body->position() : Engine::Vector3::zero(); },
                       [body](Engine::Vector3 p) {
                         if (body) body->MovePosition(p);
                       },
                       to, kSinkDuration)
                 .SetEase(Tween::Ease::InSine)
                 .SetTarget(this);
}

void CarBot::DestructWithEffect(CarDestructionType type, bool isPlaySound) {
  switch (type) {
    case CarDestructionType::Spin:
      if (_rigidbody) {
        const float side = Engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        // A velocity change ignores mass, so the mass cut in Kill does not make the throw
        // stronger.
        _rigidbody->AddForce(Engine::Vector3::up() * kSpinUp + Engine::Vector3::right() * kSpinAside * side,
                             Engine::ForceMode::VelocityChange);
        _rigidbody->SetAngularVelocity(Engine::Vector3::forward() * kSpinRoll +
                                       Engine::Vector3::up() * float(Engine::Random::Range(-kSpinYawRange, kSpinYawRange)));
      }
      break;
    case CarDestructionType::BrokenWheels: {
      std::vector<Wheel*> wheels;
      for (const auto& wheel : _wheels)
        if (wheel) wheels.push_back(wheel.get());
      Core::ControlledRandom<Wheel*> bag(std::move(wheels));
      // The upper end is left out, so one or two wheels break; a car without wheels gives null
      // draws, which are skipped.
      const int count = Engine::Random::Range(1, 3);
      for (int i = 0; i < count; ++i)
        if (Wheel* wheel = bag.GetRandom()) wheel->Break();
      break;
    }
    case CarDestructionType::Smoke:
      if (_brokenSmoke) _brokenSmoke->Play();
      break;
  }
  if (Core::AudioManager* audio = Core::AudioManager::Instance(); audio && isPlaySound)
    audio->PlaySound(Core::SoundEnemyCarDestruction(int(type)), DestructionSound(kDestructionVolume));
}

void CarBot::KillRidersWithSuperShot() {
  const GameManager* game = GameManager::Instance();
  const auto* bow = game && game->GiftController() ? game->GiftController()->SelectedBowEffectData() : nullptr;
  const KillEffect effect = bow ? bow->KillEffect : KillEffect::Default;
  auto kill = [effect](EnemyInCar& enemy) {
    // Read before the kill, so the hit and its effect share one point even if the death moves the
    // head.
    const Engine::Vector3 head = enemy.HeadPointPosition();
    enemy.Kill(head);
    enemy.StartKillEffect(effect, head, Engine::Vector3::forward() * 0.5f, false);
  };
  for (const auto& enemy : _enemiesInCar)
    if (enemy && enemy->IsLive() && !enemy->IsDriver() && enemy->gameObject()->activeSelf()) kill(*enemy);
  // The driver goes last because that death kills the car, and Kill would then take the remaining
  // passengers without the bow's effect.
  if (EnemyInCar* driver = Driver(); driver && driver->IsLive()) kill(*driver);
}

// Stops all the physics that could fight the level's Despawn while it lowers the car by its
// transform.
void CarBot::SetFoolKinematic() {
  if (_rigidbody) {
    _rigidbody->SetIsKinematic(true);
    _rigidbody->SetDetectCollisions(false);
  }
  for (const auto& enemy : _enemiesInCar)
    if (enemy && enemy->RagdollController()) enemy->RagdollController()->SetActiveRagdoll(false, false, false);
  for (const auto& wheel : _wheels) {
    if (!wheel) continue;
    if (wheel->WheelCollider()) wheel->WheelCollider()->SetEnabled(false);
    // A wheel that broke off has a body of its own, which freezing the car's body does not stop.
    if (Engine::Rigidbody* broken = wheel->BrokenWheel()) {
      broken->SetIsKinematic(true);
      broken->SetDetectCollisions(false);
    }
  }
}

void CarBot::OnDestroy() {
  // Stops the poison steps still pending, including the growth of a puddle that is no longer the
  // car's child.
  _poisonDelay.Kill();
  _sinking.Kill();
  _puddleGrowth.Kill();
}

}  // namespace Tarnwick
