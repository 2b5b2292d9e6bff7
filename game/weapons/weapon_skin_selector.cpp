/*
 * Switches the objects of every entry on or off for a kill effect, and looks up entries without
 * touching the scene.
 */
#include "game/weapons/weapon_skin_selector.h"

namespace Tarnwick {

SkinSelectorData WeaponSkinSelector::SelectSkin(Tarnwick::KillEffect killEffect) const {
  SkinSelectorData result;
  for (const SkinSelectorData& entry : _skinSelectorData) {
    const bool isSelected = entry.KillEffect == killEffect;
    if (isSelected) result = entry;
    // Entries apply in order, so an object listed in two of them keeps the later one's state.
    for (const auto& visual : entry.Visuals)
      if (visual) visual->SetActive(isSelected);
  }
  return result;
}

SkinSelectorData WeaponSkinSelector::GetSkinSelectorData(Tarnwick::KillEffect killEffect) const {
  for (const SkinSelectorData& entry : _skinSelectorData)
    if (entry.KillEffect == killEffect) return entry;
  return {};
}

}  // namespace Tarnwick
