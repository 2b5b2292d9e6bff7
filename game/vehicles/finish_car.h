#pragma once
// The car that waits at the finish of a station level: its door swings open
// as the character comes running in after the last kill.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class FinishCar : public Engine::Behaviour {
  TW_REFLECT(FinishCar, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_door", _door);
  }

  static constexpr float kDoorOpenDuration = 1.0f;

  // Swings the door to (-90, 0, 0) in its parent the short way, with a bounce.
  void StartFinishAnimation();
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::Transform> _door;
  Tween::Handle _opening;
};

}  // namespace Tarnwick
