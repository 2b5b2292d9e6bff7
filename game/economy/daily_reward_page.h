#pragma once
// The page that shows the daily reward calendar, one element per day.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/selectable.h"

namespace Tarnwick {

class DailyRewardPage : public Engine::Behaviour {
  TW_REFLECT(DailyRewardPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_returnButton", _returnButton);
  }

  // Once, when the game starts: the return button hides the page and shows
  // the start page again, so the page is never a dead end.
  void Init();

 private:
  void Return();

  Engine::Ref<Engine::UI::Button> _returnButton;
};

}  // namespace Tarnwick
