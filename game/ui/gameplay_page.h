#pragma once
// The in-level page: the level number, the level's progress and the
// experience collected in the level.
#include "game/ui/coin_flight.h"
#include "game/ui/progress_bar.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

namespace Tarnwick {

class GameplayPage : public Engine::Behaviour {
  TW_REFLECT(GameplayPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_level", _level);
    v("_progressBar", _progressBar);
    v("_counter", _counter);
    v("_xpMultiplier", _xpMultiplier);
    v("_coinFlight", _coinFlight);
  }

  Tarnwick::ProgressBar* ProgressBar() const { return _progressBar.get(); }
  // The counter shows `count`; animated, it pulses and a coin flies into it.
  void SetXpForLevel(int count, bool isAnimated);
  // "X1.5"; a multiplier of 1 hides the text, others pulse when animated.
  void SetXpMultiplier(float count, bool isAnimated);

  // Each time the page is shown it names the level, counting from 1.
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static Tween::Sequence Pulse(Engine::UI::Text* text);

  Engine::Ref<Engine::UI::Text> _level;
  Engine::Ref<Tarnwick::ProgressBar> _progressBar;
  Engine::Ref<Engine::UI::Text> _counter;
  Engine::Ref<Engine::UI::Text> _xpMultiplier;
  Engine::Ref<Tarnwick::CoinFlight> _coinFlight;
  Tween::Sequence _xpScaleSequence;
  Tween::Sequence _xpMultiplierScaleSequence;
};

}  // namespace Tarnwick
