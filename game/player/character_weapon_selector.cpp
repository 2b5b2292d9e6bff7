/*
 * Names a weapon entry and passes its selection on to the main character, doing nothing when no
 * manager or character is found.
 */
#include "player/character_weapon_selector.h"

#include "engine/world.h"
#include "flow/game_manager.h"

namespace Tarnwick {

std::string CharacterWeaponSelector::Label() const { return Engine::EnumName(WeaponType) + " Data"; }

void CharacterWeaponSelector::Select() const {
  GameManager* game = GameManager::Instance();
  if (!game) game = Engine::FindObjectOfType<GameManager>();
  if (game && game->MainCharacter()) game->MainCharacter()->SelectWeapon(WeaponType);
}

}  // namespace Tarnwick
