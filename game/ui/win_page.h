#pragma once
// The page of a won level. Its count of the level's experience, the
// multiplier offer and its buttons join with the page; the game flow shows
// it, hides it and restores its opacity for the next level.
#include "engine/object.h"
#include "engine/reflect.h"
#include "ui/canvas_group.h"

namespace Tarnwick {

class WinPage : public Engine::Behaviour {
  TW_REFLECT(WinPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_canvasGroup", _canvasGroup);
  }

  Engine::UI::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }

 private:
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
};

}  // namespace Tarnwick
