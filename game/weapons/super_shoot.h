#pragma once
// The super-shot button: a stored stock of charges and a recharge countdown.
// A press when charged spends one charge and makes the bow fire an arrow
// that kills the whole level around its impact; with an empty stock and a
// rewarded advertisement ready, a press offers three charges for watching it.
//
//   empty stock  -> reward icon (when an advertisement is ready)
//   stock > 0    -> charged: particle, full fill
//   press        -> stock - 1, the recharge runs (the fill grows)
//   recharged    -> charged again, with a pop
//
// The stock survives restarts; the countdown lives with the scene.
#include "core/update/timer.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Tarnwick {

class SuperShoot : public Engine::Behaviour {
  TW_REFLECT(SuperShoot, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_timeToCharge", _timeToCharge);
    v("_fillCharging", _fillCharging);
    v("_rewardIcon", _rewardIcon);
    v("_counter", _counter);
    v("_chargetParticle", _chargetParticle);
    v("_shoot", _shoot);
    v("_tutorialFinger", _tutorialFinger);
  }

  // A press fires only this far into the recharge.
  static constexpr float kChargedPercent = 0.99f;
  // Charges granted for a watched advertisement.
  static constexpr int kRewardCharges = 3;
  static constexpr float kPopScale = 1.1f;
  static constexpr float kPopDuration = 0.2f;

  // How far the recharge has come, 0 to 1; 1 when it never ran.
  float PercentCharging() const;
  // The super-shot tutorial level: one charge in stock and the hint shown.
  void EnableFinger();
  // Starts the recharge (while the button is shown); `percent` has no effect.
  void StartCharge(float percent);
  // The counter shows the stock (nothing when empty); the reward icon shows
  // when the stock is empty and a rewarded advertisement is ready.
  void UpdateVisual();
  // The recharge is over: the particle and a pop, when a charge is in stock.
  void Charged();

  // A charged press: the bow begins its super shot.
  Engine::Event<> OnStartSuperShoot;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Press();
  void Rewarded();
  void UpdateCharging(float timeLeft);
  void Pop();
  bool IsRewardIconShown() const;

  float _timeToCharge = 1;
  Engine::Ref<Engine::UI::Image> _fillCharging;
  Engine::Ref<Engine::UI::Image> _rewardIcon;
  Engine::Ref<Engine::UI::Text> _counter;
  Engine::Ref<Engine::ParticleSystem> _chargetParticle;
  Engine::Ref<Engine::UI::Button> _shoot;
  Engine::Ref<Engine::GameObject> _tutorialFinger;
  Core::Timer _timerToCharge;  // its Time is what is left of the recharge
  Engine::Subscription _rewardedLoaded = 0;
};

}  // namespace Tarnwick
