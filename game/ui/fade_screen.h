#pragma once
// The full-screen fade between levels.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

#include <functional>

namespace Tarnwick {

class FadeScreen : public Engine::Behaviour {
  TW_REFLECT(FadeScreen, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_canvasGroup", _canvasGroup);
  }

  // Fades to opaque (shown at once) or to clear over `fadeTime` seconds of
  // game time, linearly; a clear screen is hidden before `onComplete` runs.
  // A new fade replaces a running one; a zero time fades at once.
  void Fade(bool isVisible, float fadeTime, std::function<void()> onComplete = {});

  float Alpha() const;
  void OnDestroy() override;

 private:
  void Finish(bool isVisible, const std::function<void()>& onComplete);
  void SetAlpha(float alpha);

  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Tween::Handle _fade;
};

}  // namespace Tarnwick
