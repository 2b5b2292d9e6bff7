#pragma once
// The super-shot button: a stored stock of charges and a recharge countdown.
// Pressing it when charged makes the bow fire an arrow that kills the whole
// level around its impact; that shot joins with the weapons.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "ui/graphic.h"
#include "update/timer.h"

namespace Tarnwick {

class SuperShoot : public Engine::Behaviour {
  TW_REFLECT(SuperShoot, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_timeToCharge", _timeToCharge);
    v("_counter", _counter);
    v("_tutorialFinger", _tutorialFinger);
  }

  // How far the recharge has come, 0 to 1; 1 when it never ran.
  float PercentCharging() const;
  // The super-shot tutorial level: one charge in stock and the hint shown.
  void EnableFinger();
  // The counter shows the stock, or nothing when it is empty.
  void UpdateVisual();

  // A charged press: the bow begins its super shot.
  Engine::Event<> OnStartSuperShoot;

 private:
  float _timeToCharge = 1;
  Engine::Ref<Engine::UI::Text> _counter;
  Engine::Ref<Engine::GameObject> _tutorialFinger;
  Core::Timer _timerToCharge;  // its Time is what is left of the recharge
};

}  // namespace Tarnwick
