#include "weapons/super_shoot.h"

#include <string>

#include "prefs/prefs_key.h"

namespace Tarnwick {

float SuperShoot::PercentCharging() const { return (_timeToCharge - _timerToCharge.Time) / _timeToCharge; }

void SuperShoot::EnableFinger() {
  Core::PrefsContainer::SetSuperShootCount(1);
  if (_tutorialFinger) _tutorialFinger->SetActive(true);
}

void SuperShoot::UpdateVisual() {
  const int stock = Core::PrefsContainer::SuperShootCount();
  if (_counter) _counter->SetText(stock > 0 ? std::to_string(stock) : "");
}

}  // namespace Tarnwick
