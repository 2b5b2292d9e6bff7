#pragma once
// Swings its object back and forth about its local z axis between two
// designer angles, for ever, until paused. The win page's multiplier dial
// reads where its needle is from the object's rotation.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class NeedleSwing : public Engine::Behaviour {
  TW_REFLECT(NeedleSwing, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_fromAngle", _fromAngle);
    v("_toAngle", _toAngle);
    v("_duration", _duration);
  }

  // Back to the first angle and swinging again.
  void Restart();
  // The needle stays where it is.
  void Pause();
  bool IsSwinging() const { return _swing.IsPlaying(); }

  void OnDisable() override;
  void OnDestroy() override;

 private:
  float _fromAngle = -80.0f;  // degrees about local z
  float _toAngle = 80.0f;
  float _duration = 1.0f;  // one sweep from one angle to the other
  Tween::Handle _swing;
};

}  // namespace Tarnwick
