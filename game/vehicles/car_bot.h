#pragma once
// An enemy car, driven by the engine's wheel simulation: the front wheels
// steer toward its target, the rear wheels drive, its speed stays under a
// limit. Following the player it weaves, and once close to its place it
// decides to ram; a ram that touches the player's car damages it and ends
// the ramming car. Three hits on its damage shapes, the driver's death, an
// explosive passenger's or the super shot kill it; a wreck dies by smoke,
// broken wheels or a spin, or by the bow's kill effect, and coasts on.
#include "core/random/controlled_random.h"
#include "game/vehicles/car_destruction_type.h"
#include "game/vehicles/car_follow_data.h"
#include "game/vehicles/enemy_in_car.h"
#include "game/vehicles/wheel.h"
#include "game/weapons/kill_effect.h"
#include "game/weapons/shot_targets.h"
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

#include <functional>
#include <vector>

namespace Core {

// What a car does when it comes within reach of its target.
enum class CarCompleteDestinationType { Nan = 0, Stop = 1, Callback = 2, StopAndCallback = 3 };
TW_ENUM(CarCompleteDestinationType, Nan, Stop, Callback, StopAndCallback)

}  // namespace Core

namespace Tarnwick {

class CarBot : public Engine::Behaviour, public IDamageableCar {
  TW_REFLECT(CarBot, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_rigidbody", _rigidbody);
    v("_centerMass", _centerMass);
    v("_distanceToReachPoint", _distanceToReachPoint);
    v("_alertParticle", _alertParticle);
    v("_followPlayeVelocityMiltiply", _followPlayeVelocityMiltiply);
    v("_distanceToRam", _distanceToRam);
    v("_timeToRam", _timeToRam);
    v("_sinStep", _sinStep);
    v("_sinStrange", _sinStrange);
    v("_enemiesInCar", _enemiesInCar);
    v("_brokenSmoke", _brokenSmoke);
    v("_fire", _fire);
    v("_explosion", _explosion);
    v("_electroBodyParticle", _electroBodyParticle);
    v("_hitPoisonParticle", _hitPoisonParticle);
    v("_poisonPuddle", _poisonPuddle);
  }

  // A car left this far behind its target on a chase is removed.
  static constexpr float kLostDistance = 60;
  static constexpr float kMaxSteerAngle = 45, kSteerRate = 8;
  static constexpr float kAngleAfterDeath = 20;

  // Once after the car is spawned: its driving, its wheels, its place on
  // the ground and who rides in it.
  void Init(float torqueMultiplayer, float maxTorque, float maxVelocity);
  void SetNewTarget(Engine::Transform* target, Core::CarCompleteDestinationType type);
  void SetNewTarget(Engine::Vector3 target, Core::CarCompleteDestinationType type);
  void SetNewTarget(Engine::Transform* target, Engine::Vector3 offset, Core::CarCompleteDestinationType type);

  // A hit on a damage shape: smoke, then fire, then the third explodes the car.
  void Damage() override;
  // Dies once; the wreck slides on, its riders dead, and OnKilled is raised.
  void Kill(bool isKilledByPlayer) override;
  // Killed by the player with a blast: experience drops, then the car dies.
  void Explosion(bool isPlaySound);
  // Killed by the player with the bow's effect (poison sinks the wreck).
  void KillWithEffect(KillEffect killEffect);
  // The super shot: every rider shown, at the head with the bow's effect,
  // the driver last (whose death ends the car).
  void KillRidersWithSuperShot();
  // Leaves the physics for good: the car and its riders move only when moved.
  void SetFoolKinematic();

  Engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
  const std::vector<Engine::Ref<EnemyInCar>>& EnemiesInCar() const { return _enemiesInCar; }
  // The driver, when the car has one.
  EnemyInCar* Driver() const;
  Tarnwick::CarFollowData& CarFollowData() { return _carFollowData; }
  const Tarnwick::CarFollowData& CarFollowData() const { return _carFollowData; }
  const std::vector<Engine::Ref<Wheel>>& Wheels() const { return _wheels; }
  bool IsLive() const { return _isLive; }
  bool IsRamming() const { return _isRamming; }
  int LifeCount() const { return _lifeCount; }

  bool IsFollowPlayer = false;
  // Runs once when a Callback target is reached.
  std::function<void()> OnCompleteDestination;
  // (killed by the player, the car)
  Engine::Event<bool, CarBot*> OnKilled;

  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Engine::Collider* other) override;
  void OnDestroy() override;

 private:
  void Drive(Engine::Vector3 target, float distance);
  void UpdateRam(float distance);
  void Steer();
  void DestructWithEffect(CarDestructionType type, bool isPlaySound);
  void DropXp(int count);
  void SinkInPoison();
  float Yaw() const;

  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<Engine::Transform> _centerMass;
  float _distanceToReachPoint = 15;
  Engine::Ref<Engine::ParticleSystem> _alertParticle;
  float _followPlayeVelocityMiltiply = 3;
  float _distanceToRam = 3.5f;
  float _timeToRam = 3;
  float _sinStep = 1;
  float _sinStrange = 1;
  std::vector<Engine::Ref<EnemyInCar>> _enemiesInCar;
  Engine::Ref<Engine::ParticleSystem> _brokenSmoke;
  Engine::Ref<Engine::ParticleSystem> _fire;
  Engine::Ref<Engine::ParticleSystem> _explosion;
  Engine::Ref<Engine::ParticleSystem> _electroBodyParticle;
  Engine::Ref<Engine::ParticleSystem> _hitPoisonParticle;
  Engine::Ref<Engine::GameObject> _poisonPuddle;

  std::vector<Engine::Ref<Wheel>> _wheels;
  Tarnwick::CarFollowData _carFollowData;
  Core::CarCompleteDestinationType _carCompleteDestinationType = Core::CarCompleteDestinationType::Nan;
  float _wheelsAngle = 0;
  bool _isNeedRam = false;
  bool _isRamming = false;
  float _torqueMultiplayer = 0;
  float _maxTorque = 0;
  float _maxVelocity = 0;
  float _randomAngleAfterDeath = kAngleAfterDeath;
  int _lifeCount = 3;
  bool _isLive = true;
  bool _isCarTutorialComplete = false;
  Tween::Handle _poisonDelay;
  Tween::Handle _sinking;
  Tween::Handle _puddleGrowth;
};

}  // namespace Tarnwick
