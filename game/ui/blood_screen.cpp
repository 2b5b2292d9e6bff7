/*
 * Runs one canvas group's opacity through a stored tween sequence and switches the object on
 * before it and off after it. Show, Hide and OnDestroy each kill that sequence first, so an old
 * flash cannot go on changing the opacity or hide the object later.
 */
#include "game/ui/blood_screen.h"

namespace Tarnwick {

Tween::Handle BloodScreen::FadeTo(float alpha, float duration) {
  // The lambdas hold this copy and test it on each call, so a group that is gone is skipped.
  Engine::Ref<Engine::UI::CanvasGroup> group = _canvasGroup;
  return Tween::To([group] { return group ? group->alpha() : 0.0f; },
                   [group](float a) {
                     if (group) group->SetAlpha(a);
                   },
                   alpha, duration)
      .SetEase(Tween::Ease::Linear);
}

void BloodScreen::Show(float fadeTime, float stayOnScreen) {
  _bloodSequence.Kill();
  gameObject()->SetActive(true);
  Engine::Ref<Engine::GameObject> self(gameObject());
  _bloodSequence = Tween::NewSequence()
                       .Append(FadeTo(1, fadeTime))
                       .AppendInterval(stayOnScreen)
                       .Append(FadeTo(0, fadeTime))
                       .AppendCallback([self] {
                         if (self) self->SetActive(false);
                       });
}

void BloodScreen::Hide() {
  _bloodSequence.Kill();
  if (_canvasGroup) _canvasGroup->SetAlpha(0);
  gameObject()->SetActive(false);
}

void BloodScreen::OnDestroy() { _bloodSequence.Kill(); }

}  // namespace Tarnwick
