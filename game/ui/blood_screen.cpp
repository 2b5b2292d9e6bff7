#include "ui/blood_screen.h"

namespace Tarnwick {

void BloodScreen::Hide() {
  if (_canvasGroup) _canvasGroup->SetAlpha(0);
  gameObject()->SetActive(false);
}

}  // namespace Tarnwick
