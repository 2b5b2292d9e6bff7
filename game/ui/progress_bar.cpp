/*
 * Sets an image's fill amount directly or through one tween kept in a handle.
 */
#include "game/ui/progress_bar.h"

namespace Tarnwick {

void ProgressBar::SetFill(float value, bool isInst) {
  // Comes before the instant branch too, else a running tween would overwrite that value.
  _fillTween.Kill();
  if (!_fill) return;
  if (isInst) {
    _fill->SetFillAmount(value);
    return;
  }
  Engine::Ref<Engine::UI::Image> fill = _fill;
  _fillTween = Tween::To([fill] { return fill ? fill->fillAmount() : 0.0f; },
                         [fill](float amount) {
                           if (fill) fill->SetFillAmount(amount);
                         },
                         value, kFillTime);
}

void ProgressBar::OnDestroy() { _fillTween.Kill(); }

}  // namespace Tarnwick
