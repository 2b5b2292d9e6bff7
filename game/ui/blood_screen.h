#pragma once
// The red flash over the screen when the player's car is hit; the game flow
// clears it.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace Tarnwick {

class BloodScreen : public Engine::Behaviour {
  TW_REFLECT(BloodScreen, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_canvasGroup", _canvasGroup);
  }

  // Fades in over `fadeTime`, stays `stayOnScreen`, fades out over `fadeTime`
  // and hides; all linear, on game time. A flash already running restarts
  // from the current opacity.
  void Show(float fadeTime, float stayOnScreen);
  // Clear and hidden at once.
  void Hide();

  void OnDestroy() override;

 private:
  Tween::Handle FadeTo(float alpha, float duration);

  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Tween::Sequence _bloodSequence;
};

}  // namespace Tarnwick
