#include "game/vehicles/finish_car.h"

namespace Tarnwick {

void FinishCar::StartFinishAnimation() {
  if (!_door) return;
  Engine::Ref<Engine::Transform> door = _door;
  _opening.Kill();
  _opening = Tween::To([door] { return door ? door->localRotation() : Engine::Quaternion::identity(); },
                       [door](Engine::Quaternion q) {
                         if (door) door->SetLocalRotation(q);
                       },
                       Engine::Quaternion::Euler(-90, 0, 0), kDoorOpenDuration)
                 .SetEase(Tween::Ease::OutBounce)
                 .SetTarget(this);
}

// A level rebuilt while the door swings must not leave its tween running.
void FinishCar::OnDestroy() { _opening.Kill(); }

}  // namespace Tarnwick
