/*
 * Draws a spin's outcome as a number of segments and plays it back as a rotation.
 * RandomizeStartRotation fixes the start index, Spin derives the count and total angle from it,
 * and FixedUpdate turns the wheel and reports the end. The reported segment comes from these
 * counts, not from the body's angle.
 */
#include "game/economy/lucky_wheel.h"

#include "platform/engine/random.h"
#include "platform/engine/time.h"

#include <algorithm>

namespace Tarnwick {

float SpinCurve::Evaluate(float t) const {
  if (Keys.empty()) return t;
  if (t <= Keys.front().Time) return Keys.front().Value;
  for (size_t i = 1; i < Keys.size(); ++i) {
    const Key& a = Keys[i - 1];
    const Key& b = Keys[i];
    // The first key at or after t ends the stretch: with keys (0, 0), (0.5, 0.8) and (1, 1), t =
    // 0.75 gives 0.8 + 0.2 * 0.5 = 0.9.
    if (t > b.Time) continue;
    const float span = b.Time - a.Time;
    return span > 0 ? a.Value + (b.Value - a.Value) * ((t - a.Time) / span) : b.Value;
  }
  return Keys.back().Value;
}

void LuckyWheel::RandomizeStartRotation() {
  _startSpeenIndex = Engine::Random::Range(0, _segments);
  if (_wheelRigidbody) _wheelRigidbody->SetRotation(360.0f / float(_segments) * float(_startSpeenIndex));
}

int LuckyWheel::StopIndex() const {
  return (_speenCount + _additionalSpeenSegments + _startSpeenIndex) % _segments;
}

void LuckyWheel::Spin(std::function<void(int)> onComplete) {
  _onCompleteSpeen = std::move(onComplete);
  _speenEvaluate = 0;
  const auto isBest = [this](int index) {
    return std::find(_bestRewardIndexes.begin(), _bestRewardIndexes.end(), index) != _bestRewardIndexes.end();
  };
  if (Engine::Random::Value() < _chanceBestReward && !_bestRewardIndexes.empty()) {
    const int best = _bestRewardIndexes[size_t(Engine::Random::Range(0, int(_bestRewardIndexes.size())))];
    // Solves StopIndex for the count. With 12 segments, 36 additional, start 5 and best 2, it is
    // 12 + 2 - 5 = 9, and (9 + 36 + 5) % 12 is 2 again. The extra round keeps the count positive.
    _speenCount = _segments + best - (_additionalSpeenSegments + _startSpeenIndex) % _segments;
  } else {
    // Redrawn until it misses every best segment; a wheel of best segments
    // only (a designer error) keeps the last draw rather than never ending.
    for (int tries = 0; tries < 64 * _segments; ++tries) {
      _speenCount = Engine::Random::Range(0, _segments);
      if (!isBest(StopIndex())) break;
    }
  }
  _speenValue = 360.0f / float(_segments) * float(_speenCount + _additionalSpeenSegments);
  _isSpinning = true;
}

void LuckyWheel::FixedUpdate() {
  if (!_isSpinning) return;
  _speenEvaluate += Engine::Time::fixedDeltaTime / _rotateDuration;
  const float start = float(360 / _segments * _startSpeenIndex);
  // The last step may overshoot 1; the clamp ends the turn at the curve's value for 1.
  if (_wheelRigidbody)
    _wheelRigidbody->SetRotation(_speenValue * _rotateAnimationCurve.Evaluate(std::min(_speenEvaluate, 1.0f)) + start);
  if (_speenEvaluate < 1) return;
  _isSpinning = false;
  if (_onCompleteSpeen) _onCompleteSpeen(StopIndex());
}

}  // namespace Tarnwick
