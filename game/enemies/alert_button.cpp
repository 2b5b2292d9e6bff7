#include "game/enemies/alert_button.h"

namespace Tarnwick {

void AlertButton::StartAlert() {
  if (_isAlert) return;
  _isAlert = true;
  if (_alertLight) {
    _alertLight->SetActive(true);
    // Each loop goes on from where the last one stopped: an endless turn.
    Engine::Transform* lamp = _alertLight->transform();
    _lightSpin = Tween::ToEuler([lamp] { return lamp->localRotation(); },
                                [lamp](Engine::Quaternion rotation) { lamp->SetLocalRotation(rotation); },
                                {0, kLightTurn, 0}, kLightTurnDuration)
                     .SetRelative()
                     .SetEase(Tween::Ease::Linear)
                     .SetLoops(-1, Tween::LoopType::Incremental)
                     .SetTarget(lamp);
  }
  if (_alertParticle) _alertParticle->Play();
}

// The spin writes the lamp's transform; it must not outlive the level that holds it.
void AlertButton::OnDestroy() { _lightSpin.Kill(); }

}  // namespace Tarnwick
