#include "economy/multiplier_xp.h"

#include <string>

namespace Tarnwick {

void MultiplierXp::Enable(int xp) {
  _xp = xp;
  ShowXp();
}

void MultiplierXp::SelectMultiplier() {
  if (_animation) _animation->Pause();
}

int MultiplierXp::MultipliedXp() const { return static_cast<int>(_lastMuiltiplier * float(_xp)); }

const MultiplierContainer* MultiplierXp::SectorAt(float angle) const {
  for (const MultiplierContainer& sector : _multiplierContainers)
    if (sector.AngleDiapason.y <= angle && angle <= sector.AngleDiapason.x) return &sector;
  return nullptr;
}

void MultiplierXp::OnEnable() {
  if (_animation) _animation->Restart();
}

void MultiplierXp::Update() {
  if (_animation)
    if (const MultiplierContainer* sector = SectorAt(_animation->transform()->localEulerAngles().z))
      _lastMuiltiplier = sector->MultiplyValue;
  ShowXp();
}

void MultiplierXp::ShowXp() {
  if (_xpCountText) _xpCountText->SetText("得\n" + std::to_string(MultipliedXp()));
}

}  // namespace Tarnwick
