#pragma once
// Coins that fly across the gameplay page into the experience counter each
// time the player collects experience: the world coins vanish into the
// player at the bottom of the screen, and these carry them on to the number
// that counts them. A few ready images take turns; with all of them in the
// air the collection flies none.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace Tarnwick {

class CoinFlight : public Engine::Behaviour {
  TW_REFLECT(CoinFlight, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_coins", _coins);
    v("_from", _from);
    v("_to", _to);
    v("_duration", _duration);
  }

  // One coin from `_from` to `_to`, in real time (the kill slow motion
  // does not hold it up).
  void Fly();

  void Awake() override;
  void OnDisable() override;

 private:
  std::vector<Engine::Ref<Engine::UI::RectTransform>> _coins;
  Engine::Ref<Engine::UI::RectTransform> _from;
  Engine::Ref<Engine::UI::RectTransform> _to;
  float _duration = 0.45f;
  std::vector<Tween::Handle> _flights;  // by coin
};

}  // namespace Tarnwick
