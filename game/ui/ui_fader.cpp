/*
 * Fades a canvas group in or out with one tween, activating the object before a fade in and
 * deactivating it after a fade out.
 */
#include "game/ui/ui_fader.h"

#include "platform/engine/log.h"

namespace Core::UI {

Engine::UI::CanvasGroup* UiFader::Group() {
  if (!_canvasGroup) _canvasGroup = gameObject()->GetComponent<Engine::UI::CanvasGroup>();
  return _canvasGroup.get();
}

void UiFader::SetActive(bool isActive, bool isInst) {
  Engine::UI::CanvasGroup* group = Group();
  if (!group) {
    Engine::Log::Error("UiFader on \"" + gameObject()->name() + "\": no canvas group to fade");
    return;
  }
  _fade.Kill();
  // Follows the request at once, so a panel fading out stops being interactable while it is still
  // visible.
  group->SetInteractable(isActive);
  const float target = isActive ? _activeFade : 0.0f;
  if (isInst) {
    gameObject()->SetActive(isActive);
    group->SetAlpha(target);
    return;
  }
  if (isActive) gameObject()->SetActive(true);
  Engine::Ref<Engine::UI::CanvasGroup> g(group);
  Engine::Ref<UiFader> self(this);
  // The getter supplies the current alpha, so a fade reversed halfway continues from there, with
  // the full duration ahead of it.
  _fade = Tween::To([g] { return g ? g->alpha() : 0.0f; },
                    [g](float alpha) {
                      if (g) g->SetAlpha(alpha);
                    },
                    target, _fadeDuration)
              .SetEase(isActive ? Tween::Ease::OutSine : Tween::Ease::InSine)
              .OnComplete([self, isActive] {
                if (!self) return;
                if (!isActive) self->gameObject()->SetActive(false);
                self->OnComplete.Invoke(isActive);
              });
}

void UiFader::OnDestroy() { _fade.Kill(); }

}  // namespace Core::UI
