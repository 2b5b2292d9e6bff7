#pragma once
// A spawn point of decorative traffic: every few seconds it sends a car of
// the level manager's background pool along its forward direction. Without
// such a pool it switches itself off.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class BackgroundCarSpawner : public Engine::Behaviour {
  TW_REFLECT(BackgroundCarSpawner, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_isSpawnOnlyInGameplay", _isSpawnOnlyInGameplay);
    v("_durationMovement", _durationMovement);
    v("_lenghtMovement", _lenghtMovement);
    v("_delayBetweenSpawn", _delayBetweenSpawn);
  }

  void Update() override;

 private:
  bool _isSpawnOnlyInGameplay = true;  // only on the start page and during play
  float _durationMovement = 4;
  float _lenghtMovement = 50;
  Engine::Vector2 _delayBetweenSpawn{5, 10};
  float _timer = 0;
};

}  // namespace Tarnwick
