#pragma once
// The station's alarm button: an alerted enemy runs to its movement target
// and, standing there, turns to its look target to push it. Once the level
// is lost (or a bonus level opens) the alarm starts: the lamp shows and
// spins and the particles play. It never stops.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class AlertButton : public Engine::Behaviour {
  TW_REFLECT(AlertButton, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_movementTarget", _movementTarget);
    v("_lookTarget", _lookTarget);
    v("_alertLight", _alertLight);
    v("_alertParticle", _alertParticle);
  }

  // The lamp turns this far about its vertical axis every half second.
  static constexpr float kLightTurn = 45;
  static constexpr float kLightTurnDuration = 0.5f;

  // The alarm starts once; later calls do nothing.
  void StartAlert();
  bool IsAlert() const { return _isAlert; }
  // Where alerted enemies run to; the button itself when designers set no target.
  Engine::Transform* MovementTarget() const { return _movementTarget ? _movementTarget.get() : transform(); }
  // What an enemy at the button faces; the button itself when designers set no target.
  Engine::Transform* LookTarget() const { return _lookTarget ? _lookTarget.get() : transform(); }
  Engine::GameObject* AlertLight() const { return _alertLight.get(); }
  Engine::ParticleSystem* AlertParticle() const { return _alertParticle.get(); }

  void OnDestroy() override;

 private:
  Engine::Ref<Engine::Transform> _movementTarget;
  Engine::Ref<Engine::Transform> _lookTarget;
  Engine::Ref<Engine::GameObject> _alertLight;  // hidden by design until the alarm
  Engine::Ref<Engine::ParticleSystem> _alertParticle;
  bool _isAlert = false;
  Tween::Handle _lightSpin;
};

}  // namespace Tarnwick
