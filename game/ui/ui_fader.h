#pragma once
// Shows and hides a panel through its canvas group's opacity. A hidden panel
// is also deactivated, so nothing under it runs or takes touches.
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace Core::UI {

class UiFader : public Engine::Behaviour {
  TW_REFLECT(UiFader, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_activeFade", _activeFade);
    v("_fadeDuration", _fadeDuration);
    v("_canvasGroup", _canvasGroup);
  }

  // The fader on a part's object (a page's button); null for no part or none there.
  static Engine::Ref<UiFader> Of(const Engine::Component* part) {
    return Engine::Ref<UiFader>(part ? part->GetComponent<UiFader>() : nullptr);
  }

  float FadeDuration() const { return _fadeDuration; }
  // isInst: switched at once and silently. Otherwise a shown panel is active
  // at once and fades in; a hidden one fades out and is deactivated at the
  // end; either way OnComplete then reports the state reached. A new call
  // replaces a running fade, whose OnComplete is never raised.
  void SetActive(bool isActive, bool isInst);
  // Raised when an animated change ends, with the state reached.
  Engine::Event<bool> OnComplete;

  void OnDestroy() override;

 private:
  Engine::UI::CanvasGroup* Group();

  float _activeFade = 1.0f;
  float _fadeDuration = 0.15f;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Tween::Handle _fade;
};

}  // namespace Core::UI
