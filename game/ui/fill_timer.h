#pragma once
// A countdown ring with a number, floating in the world above an enemy
// with an alarm button or a surveillance camera. The ring closes as the time
// runs out and the whole timer keeps facing the main camera.
#include "core/update/timer.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

#include <functional>
#include <memory>

namespace Tarnwick {

class FillTimer : public Engine::Behaviour {
  TW_REFLECT(FillTimer, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_parentTimer", _parentTimer);
    v("_fillTimer", _fillTimer);
    v("_textTimer", _textTimer);
  }

  // The ring's material property: the drawn arc in degrees.
  static constexpr const char* kArcProperty = "_Arc2";

  // Shows the timer and counts `time` seconds of game time; at the end hides
  // it and calls `onComplete`, which may start the timer again. A running
  // countdown is replaced: its callback is never called.
  void StartTimer(float time, std::function<void()> onComplete = {});
  // Ends the countdown without its callback and hides the timer.
  void StopTimer();
  bool IsRunning() const { return _timer && _timer->IsPlayed(); }

  void Start() override;
  void OnDestroy() override;

 private:
  Core::Timer& Countdown();
  void Show(float timeLeft);
  void Finish();
  void SetShown(bool shown);

  Engine::Ref<Engine::GameObject> _parentTimer;
  Engine::Ref<Engine::SpriteRenderer> _fillTimer;
  Engine::Ref<Engine::UI::Text> _textTimer;
  Engine::Ref<Engine::Camera> _mainCamera;
  // One countdown for the component's life: a timer keeps its listeners,
  // so they read the run's length and callback from here.
  std::unique_ptr<Core::Timer> _timer;
  float _time = 0;
  std::function<void()> _onComplete;
};

}  // namespace Tarnwick
