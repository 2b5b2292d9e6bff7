/*
 * Switches the tabs in two passes, first looking for a reason to refuse and then restyling every
 * tab.
 */
#include "game/skins/skins_button_group.h"

namespace Tarnwick {

bool SkinsButtonGroup::SelectButton(const Engine::UI::Button* button) {
  for (const SkinButtonGroupData& tab : _skinButtonGroupDatas) {
    if (tab.Button.get() != button) continue;
    // A tab that is not interactable is already the selected one, so nothing changes and the
    // caller can skip its page switch.
    if (tab.Button && !tab.Button->interactable()) return false;
    break;
  }
  for (const SkinButtonGroupData& tab : _skinButtonGroupDatas) {
    const bool selected = tab.Button.get() == button;
    if (tab.Button) tab.Button->SetInteractable(!selected);
    if (tab.Backgroun) tab.Backgroun->SetColor(selected ? _selectedColor : _unselectedColor);
    if (tab.LayoutElement) tab.LayoutElement->preferredHeight = selected ? _selectedHeight : _unselectedHeight;
  }
  return true;
}

}  // namespace Tarnwick
