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
  // Stored only once the label is known to exist, so a call without one does not count the value
  // as shown.
  _lastTime = time;
  // Must be read before the first SetColor, or the warning colour could be kept as the normal one.
  if (!_startColor) _startColor = _timeText->color();
  _timeText->SetText(std::to_string(time));
  // With the default threshold of 10, 11 keeps the label's own colour and 10 turns it.
  _timeText->SetColor(time > _lowTimeValue ? *_startColor : _lowTimeColor);
  Pulse();
}

// The tweens capture only the timer, which kills them when it goes, so their
// callbacks fit in std::function's own storage and a pulse allocates nothing;
// the label they scale is held here.
void UiTimer::Pulse() {
  _pulse.Kill();
  _pulseLabel.Reset(_timeText->transform());
  auto scaleTo = [this](float scale, Tween::Ease ease) {
    return Tween::To([this] { return _pulseLabel ? _pulseLabel->localScale() : Engine::Vector3::one(); },
                     [this](Engine::Vector3 s) {
                       if (_pulseLabel) _pulseLabel->SetLocalScale(s);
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
