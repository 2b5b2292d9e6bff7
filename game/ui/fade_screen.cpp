/*
 * Moves a canvas group's alpha to 1 or 0, either by a tween or at once, and ends both ways in
 * Finish. The stored handle is killed at the start of each fade and on destruction, so two fades
 * do not write the alpha together.
 */
#include "game/ui/fade_screen.h"

namespace Tarnwick {

void FadeScreen::Fade(bool isVisible, float fadeTime, std::function<void()> onComplete) {
  _fade.Kill();
  if (isVisible) gameObject()->SetActive(true);
  const float target = isVisible ? 1.0f : 0.0f;
  if (fadeTime <= 0) {
    // With no time to wait, the callback runs before Fade returns.
    SetAlpha(target);
    Finish(isVisible, onComplete);
    return;
  }
  Engine::Ref<FadeScreen> self(this);
  _fade = Tween::To([self] { return self->Alpha(); }, [self](float alpha) { self->SetAlpha(alpha); }, target, fadeTime)
              .SetEase(Tween::Ease::Linear)
              .OnComplete([self, isVisible, onComplete] { self->Finish(isVisible, onComplete); });
}

void FadeScreen::Finish(bool isVisible, const std::function<void()>& onComplete) {
  // Hidden first, so a callback that fades in again leaves the object active.
  if (!isVisible) gameObject()->SetActive(false);
  if (onComplete) onComplete();
}

float FadeScreen::Alpha() const { return _canvasGroup ? _canvasGroup->alpha() : 0.0f; }

void FadeScreen::SetAlpha(float alpha) {
  if (_canvasGroup) _canvasGroup->SetAlpha(alpha);
}

void FadeScreen::OnDestroy() { _fade.Kill(); }

}  // namespace Tarnwick
