#pragma once
// Receives the events of the enemy's animations; it sits next to the
// model's animator. The alarm-button push carries FailLevel: the moment the
// button goes down the level is lost.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class EnemyAnimationEvents : public Engine::Behaviour {
  TW_REFLECT(EnemyAnimationEvents, Engine::Behaviour)
 public:
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("FailLevel", &EnemyAnimationEvents::FailLevel);
  }

  // The camera turns to the station's alarm button and the level is lost.
  void FailLevel();
};

}  // namespace Tarnwick
