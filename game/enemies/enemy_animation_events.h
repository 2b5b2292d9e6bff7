#pragma once
// Receives the events of the enemy's animations; it sits next to the
// model's animator. The alarm-button push carries FailLevel: the moment the
// button goes down the level is lost, unless the enemy died first.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class Enemy;

class EnemyAnimationEvents : public Engine::Behaviour {
  TW_REFLECT(EnemyAnimationEvents, Engine::Behaviour)
 public:
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("FailLevel", &EnemyAnimationEvents::FailLevel);
  }

  // The camera turns to the pushed button (the station's alarm button, or
  // the belly of an enemy that wears one) and the level is lost. A dead
  // enemy's push loses nothing: a kill cross-fades out of the push, and the
  // fading push still passes its event.
  void FailLevel();

  void Start() override;

 private:
  Engine::Ref<Enemy> _enemy;  // the nearest enemy above this object
};

}  // namespace Tarnwick
