#include "game/economy/multiplier_xp.h"

#include "platform/ui/text_table.h"

#include <string>

namespace Tarnwick {

void MultiplierXp::Enable(int xp) {
  _xp = xp;
  ShowXp();
}

void MultiplierXp::SelectMultiplier() {
  if (!_animation) return;
  _animation->Pause();
  // The needle may have moved into another sector since this frame's read:
  // the player gets the sector it is seen to stop on.
  ReadNeedle();
  ShowXp();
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
  ReadNeedle();
  ShowXp();
}

void MultiplierXp::ReadNeedle() {
  if (!_animation) return;
  if (const MultiplierContainer* sector = SectorAt(_animation->transform()->localEulerAngles().z))
    _lastMuiltiplier = sector->MultiplyValue;
}

void MultiplierXp::ShowXp() {
  if (_xpCountText) _xpCountText->SetText(Engine::Texts::Format("MultipliedXp", std::to_string(MultipliedXp())));
}

}  // namespace Tarnwick
