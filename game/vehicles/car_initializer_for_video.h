#pragma once
// Stages a scene: an enemy car placed by hand in a chase scene becomes a
// live follower of the player's car, keeping the place it was put in, and
// its death counts on the level like any other car's.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class CarInitializerForVideo : public Engine::Behaviour {
  TW_REFLECT(CarInitializerForVideo, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }

  static constexpr float kTorqueMultiplayer = 2000, kMaxTorque = 400, kMaxVelocity = 20;
  static constexpr float kStartSpeed = 100, kRagdollOffDelay = 0.5f;

  void Start() override;
  void OnDestroy() override;

 private:
  Tween::Handle _ragdollOff;
};

}  // namespace Tarnwick
