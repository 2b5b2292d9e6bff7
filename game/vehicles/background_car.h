#pragma once
// Decorative traffic: a simple car that drives a straight trip from its
// spawner, in one of its looks, and goes back to the level manager's pool at
// the end. It takes no part in the play: nothing shoots or hits it.
#include "core/pools/pool.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

#include <vector>

namespace Tarnwick {

class BackgroundCar : public Engine::Behaviour {
  TW_REFLECT(BackgroundCar, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_skins", _skins);
    v("_wheels", _wheels);
  }

  // Radians a second the wheels turn about their axles.
  static constexpr float kWheelSpin = 35;

  // From the spawner's place, `lenght` units along its forward over `duration` seconds.
  void StartMove(Engine::Transform* spawner, float duration, float lenght);

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<Engine::Ref<Engine::GameObject>> _skins;
  std::vector<Engine::Ref<Engine::Transform>> _wheels;
  Engine::Ref<Core::PoolableElement> _poolableElement;
  Tween::Handle _trip;
};

}  // namespace Tarnwick
