#pragma once
// The enemy with a button on its belly: alerted, it stays where it is and a
// countdown rings over its head; at zero it presses the button and the
// level is lost. Killing it first cancels the countdown.
#include "game/enemies/enemy.h"
#include "game/ui/fill_timer.h"

namespace Tarnwick {

class EnemyWithButton : public Enemy {
  TW_REFLECT(EnemyWithButton, Enemy)
 public:
  template <class V>
  void Reflect(V& v) {
    Enemy::Reflect(v);
    v("_fillTimer", _fillTimer);
  }

  // The close-up on the pressed belly: this high above the feet, this strong.
  static constexpr float kBellyFocusHeight = 1.5f;
  static constexpr float kBellyFocusStrength = 0.5f;

  using Enemy::Kill;
  // The countdown is hidden until an alert.
  void Init() override;
  // The base alert, then the countdown of `_timeWaitForPressButton` seconds.
  void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false) override;
  void Kill(bool isKilledByPlayer) override;

  Tarnwick::FillTimer* FillTimer() const { return _fillTimer.get(); }

 private:
  void PressBelly();

  Engine::Ref<Tarnwick::FillTimer> _fillTimer;
};

}  // namespace Tarnwick
