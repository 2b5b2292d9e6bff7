/*
 * Switches a decoration on or off by comparing theme bits.
 */
#include "game/levels/level_theme_object.h"

namespace Tarnwick {

void LevelThemeObject::SetTheme(LevelThemeType type) {
  if (!_controlledObject) _controlledObject = gameObject();
  // For All both bits are needed: a Night object gives 2 & 6 = 2, not 6, and is hidden.
  _controlledObject->SetActive(HasFlag(_levelTheme, type));
}

}  // namespace Tarnwick
