#pragma once
// The player's car on the chase: a kinematic body that drives at a constant
// velocity along the road, offers the enemy cars their places around it,
// takes the rams (three stages of damage, the third loses the level), shakes
// the cameras now and then for the feel of the road, and swerves off the
// road when the level is lost. Its drawn wheels roll with its speed.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

#include <vector>

namespace Tarnwick {

class MainCarMover : public Engine::Behaviour {
  TW_REFLECT(MainCarMover, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_rigidbody", _rigidbody);
    v("_velocityMovement", _velocityMovement);
    v("_speedMovement", _speedMovement);
    v("_life", _life);
    v("_doorsByDamage", _doorsByDamage);
    v("_roadSize", _roadSize);
    v("_distanceForFollow", _distanceForFollow);
    v("_isMovement", _isMovement);
    v("_wheels", _wheels);
  }

  // Each stage of damage must have its look, the undamaged one first.
  void CheckDesign(Engine::LoadContext& context) const override;

  // A place for an enemy car in the band `_distanceForFollow` behind the
  // car; with side -1 or +1 exactly 1.75 units beside the car's line.
  Engine::Vector3 GetRandomFollowPoint(int side) const;
  // A ram: only during play. Shows the next damage stage; the last life lost loses the level.
  void Damage();
  // The lost level's swerve: the car leaves its line and stops.
  void StarLoseAnimation();

  int LiveCount() const { return _liveCount; }
  // Units a second while it drives.
  Engine::Vector3 Velocity() const { return _velocityMovement * _speedMovement; }
  bool IsMovement() const { return _isMovement; }
  Engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }

  static constexpr float kSideFollowOffset = 1.75f;
  // The drawn wheels' radius, which sets how fast they roll.
  static constexpr float kWheelRadius = 0.4f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void ShowDamageStage(int index, bool isShown);

  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Vector3 _velocityMovement{0, 0, -1};
  float _speedMovement = 10;
  int _life = 3;
  std::vector<Engine::Ref<Engine::GameObject>> _doorsByDamage;
  float _roadSize = 2;
  float _distanceForFollow = 5;
  bool _isMovement = true;
  std::vector<Engine::Ref<Engine::Transform>> _wheels;  // only drawn: no collider rides on them

  int _liveCount = 3;
  Engine::Vector3 _lastPosition;
  float _timeToRandomShake = 4;
  Tween::Handle _loseSwerve;
};

}  // namespace Tarnwick
