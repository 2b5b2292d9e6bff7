#include "game/ui/fill_timer.h"

#include <string>

namespace Tarnwick {

namespace {
constexpr float kFullArc = 360.0f;
}

void FillTimer::Start() { _mainCamera = Engine::Camera::main(); }

Core::Timer& FillTimer::Countdown() {
  if (_timer) return *_timer;
  _timer = std::make_unique<Core::Timer>();
  _timer->OnUpdate([this](float left) { Show(left); });
  _timer->OnComplete([this] { Finish(); });
  return *_timer;
}

void FillTimer::StartTimer(float time, std::function<void()> onComplete) {
  StopTimer();
  SetShown(true);
  _time = time;
  _onComplete = std::move(onComplete);
  Countdown().PlayTimer(time);
}

void FillTimer::StopTimer() {
  if (_timer) _timer->StopTimer();
  _onComplete = {};
  SetShown(false);
}

// 2.5 s left reads 3 and 0.3 s reads 1: the number counts the whole seconds
// still to go and never shows 0 while the ring is open.
void FillTimer::Show(float timeLeft) {
  if (_textTimer) _textTimer->SetText(std::to_string(int(timeLeft) + 1));
  if (_fillTimer && _time > 0) _fillTimer->material()->SetFloat(kArcProperty, (1 - timeLeft / _time) * kFullArc);
  if (_parentTimer && _mainCamera) _parentTimer->transform()->SetRotation(_mainCamera->transform()->rotation());
}

// Hidden before the callback runs, so that a countdown the callback starts
// again stays on screen.
void FillTimer::Finish() {
  std::function<void()> onComplete = std::move(_onComplete);
  _onComplete = {};
  SetShown(false);
  if (onComplete) onComplete();
}

void FillTimer::SetShown(bool shown) {
  if (_parentTimer) _parentTimer->SetActive(shown);
}

// The countdown's listeners point at this component, so it ends with it.
void FillTimer::OnDestroy() {
  _timer.reset();
  SetShown(false);
}

}  // namespace Tarnwick
