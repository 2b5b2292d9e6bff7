#pragma once
// The red flash over the screen when the player's car is hit. The flash
// itself joins with the car levels; the game flow clears it.
#include "engine/object.h"
#include "engine/reflect.h"
#include "ui/canvas_group.h"

namespace Tarnwick {

class BloodScreen : public Engine::Behaviour {
  TW_REFLECT(BloodScreen, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_canvasGroup", _canvasGroup);
  }

  // Clear and hidden at once.
  void Hide();

 private:
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
};

}  // namespace Tarnwick
