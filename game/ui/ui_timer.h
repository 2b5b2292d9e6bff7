#pragma once
// The countdown label of the bonus levels: whole seconds, a pulse on each
// change, and the warning colour near the end. The game flow shows it
// exactly on bonus levels.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

#include <optional>

namespace Tarnwick {

class UiTimer : public Engine::Behaviour {
  TW_REFLECT(UiTimer, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_lowTimeValue", _lowTimeValue);
    v("_lowTimeColor", _lowTimeColor);
    v("_timeText", _timeText);
  }

  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseHalfTime = 0.15f;

  // Shows `time`; the value already shown changes nothing. At or below the
  // low time value the label turns to the warning colour, above it back to
  // its own colour (the one it had on the first call).
  void SetTime(int time);

  void OnDestroy() override;

 private:
  void Pulse();

  int _lowTimeValue = 10;
  Engine::Color _lowTimeColor = Engine::Color::red();
  Engine::Ref<Engine::UI::Text> _timeText;
  std::optional<Engine::Color> _startColor;
  int _lastTime = -1;
  Engine::Ref<Engine::Transform> _pulseLabel;  // what the running pulse scales
  Tween::Sequence _pulse;
};

}  // namespace Tarnwick
