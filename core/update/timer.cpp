/*
 * Counts a time down by each frame's delta, driven by a subscription to the dispatcher's update
 * event. PlayTimer creates a shared Run that links timer and subscription, and EndRun cuts that
 * link. Listeners are kept from one run to the next.
 */
#include "core/update/timer.h"

#include "core/update/mono_updator.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace Core {

Timer::Timer(float time) { PlayTimer(time); }

Timer::~Timer() { StopTimer(); }

Timer& Timer::OnComplete(std::function<void()> callback) {
  _onComplete.push_back(std::move(callback));
  return *this;
}

Timer& Timer::OnUpdate(std::function<void(float)> callback) {
  _onUpdate.push_back(std::move(callback));
  return *this;
}

bool Timer::IsPlayed() const { return _run && _run->updator; }

void Timer::PlayTimer(float time) {
  // Set before the check, so a call on a running timer replaces the time left without subscribing
  // twice.
  Time = time;
  if (IsPlayed()) return;
  EndRun();  // a run whose dispatcher is gone
  MonoUpdator* updator = MonoUpdator::Instance();
  if (!updator) {
    Engine::Log::Error("Timer: there is no MonoUpdator to tick it (switch it on in InitializeSettingsManager)");
    return;
  }
  auto run = std::make_shared<Run>();
  run->timer = this;
  run->updator = updator;
  // The lambda shares ownership of the run, so a call that still arrives after the timer ended
  // finds a null timer and does nothing.
  run->subscription = updator->OnUpdate.Subscribe([run] {
    if (run->timer) run->timer->Step(*run);
  });
  _run = std::move(run);
}

void Timer::StopTimer() {
  if (!_run) return;
  if (MonoUpdator* updator = _run->updator.get()) updator->OnUpdate.Unsubscribe(_run->subscription);
  EndRun();
}

void Timer::EndRun() {
  if (_run) _run->timer = nullptr;
  _run.reset();
}

// A listener may stop, restart or destroy this timer; once `run` no longer
// belongs to it, nothing of this object is touched again.
void Timer::Step(const Run& run) {
  Time -= Engine::Time::deltaTime;
  // The count is taken up front, so a listener added during the loop waits for the next tick. The
  // value passed can be negative: 0.01 left minus a 0.016 frame gives -0.006.
  for (size_t i = 0, n = _onUpdate.size(); i < n && run.timer; ++i) _onUpdate[i](Time);
  // Time is read again after the listeners, so one that raised it through PlayTimer postpones
  // completion.
  if (!run.timer || Time > 0) return;
  for (size_t i = 0, n = _onComplete.size(); i < n && run.timer; ++i) _onComplete[i]();
  if (run.timer) StopTimer();
}

}  // namespace Core
