#pragma once
// A countdown in scaled game time, ticked by the MonoUpdator: each frame it
// takes the frame time off `Time`, tells its update listeners the time left,
// and when that reaches zero or below calls its completion listeners and
// stops. An idle timer costs nothing.
//
//   auto timer = std::make_unique<Core::Timer>(3.0f);
//   timer->OnUpdate([](float left) { ... }).OnComplete([] { ... });
//
// Listeners are never removed; a timer started again calls the same ones
// again. A restart from inside a completion listener only sets `Time` and is
// undone by the stop that follows it: restart from outside.
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <deque>
#include <functional>
#include <memory>

namespace Core {

class MonoUpdator;

class Timer {
 public:
  Timer() = default;
  // Starts at once.
  explicit Timer(float time);
  // A destroyed timer leaves the dispatcher, even from inside its own listener.
  ~Timer();
  // Its subscription refers to this object, so it stays where it was made.
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Add a listener; chainable.
  Timer& OnComplete(std::function<void()> callback);
  Timer& OnUpdate(std::function<void(float)> callback);

  // Sets the time left; subscribes to the dispatcher unless already running.
  // Without a dispatcher the timer stays idle and an error is logged.
  void PlayTimer(float time);
  // Back to idle without calling the completion listeners.
  void StopTimer();
  bool IsPlayed() const;

  // Seconds left; users read it (and listeners may change it).
  float Time = 0;

 private:
  // One subscription to the dispatcher. The dispatcher may still call a run
  // in the frame it ended (its list is a snapshot), so a run knows whether it
  // still belongs to a live, running timer.
  struct Run {
    Timer* timer = nullptr;
    Engine::Ref<MonoUpdator> updator;
    Engine::Subscription subscription = 0;
  };
  void Step(const Run& run);
  void EndRun();

  std::deque<std::function<void()>> _onComplete;  // deque: a listener may add listeners
  std::deque<std::function<void(float)>> _onUpdate;
  std::shared_ptr<Run> _run;
};

}  // namespace Core
