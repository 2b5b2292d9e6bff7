#include "game/ui/ui_timer.h"

#include "platform/engine/log.h"

#include <string>

namespace Tarnwick {

void UiTimer::SetTime(int time) {
  if (time == _lastTime) return;
  if (!_timeText) {
    Engine::Log::Error("UiTimer on \"" + gameObject()->name() + "\": _timeText is not set");
    return;
  }
  _lastTime = time;
  if (!_startColor) _startColor = _timeText->color();
  _timeText->SetText(std::to_string(time));
  _timeText->SetColor(time > _lowTimeValue ? *_startColor : _lowTimeColor);
  Pulse();
}

void UiTimer::Pulse() {
  _pulse.Kill();
  Engine::Ref<Engine::Transform> label(_timeText->transform());
  auto scaleTo = [label](float scale, Tween::Ease ease) {
    return Tween::To([label] { return label ? label->localScale() : Engine::Vector3::one(); },
                     [label](Engine::Vector3 s) {
                       if (label) label->SetLocalScale(s);
                     },
                     Engine::Vector3::one() * scale, kPulseHalfTime)
        .SetEase(ease);
  };
  _pulse = Tween::NewSequence()
               .Append(scaleTo(kPulseScale, Tween::Ease::OutSine))
               .Append(scaleTo(1.0f, Tween::Ease::InSine));
}

void UiTimer::OnDestroy() { _pulse.Kill(); }

}  // namespace Tarnwick
