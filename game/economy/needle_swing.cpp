#include "game/economy/needle_swing.h"

namespace Tarnwick {

void NeedleSwing::Restart() {
  _swing.Kill();
  Engine::Ref<Engine::Transform> needle(transform());
  const Engine::Vector3 start = needle->localEulerAngles();
  needle->SetLocalEulerAngles({start.x, start.y, _fromAngle});
  // The angle itself is tweened, not the rotation, so a swing through 0
  // (from -80 to 80) goes the short way over the top as designed.
  _swing = Tween::ToValue(_fromAngle, _toAngle, _duration,
                          [needle, start](float angle) {
                            if (needle) needle->SetLocalEulerAngles({start.x, start.y, angle});
                          })
               .SetEase(Tween::Ease::InOutSine)
               .SetLoops(-1, Tween::LoopType::Yoyo);
}

void NeedleSwing::Pause() { _swing.Pause(); }

void NeedleSwing::OnDisable() { _swing.Kill(); }

void NeedleSwing::OnDestroy() { _swing.Kill(); }

}  // namespace Tarnwick
