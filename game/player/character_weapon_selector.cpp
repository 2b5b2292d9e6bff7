/*
 * Builds a weapon entry's label and hands its kind to the main character; Select does nothing when
 * no game manager or character is found.
 */
#include "game/player/character_weapon_selector.h"

#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/world.h"

namespace Tarnwick {

std::string CharacterWeaponSelector::Label() const { return Engine::EnumName(WeaponType) + " Data"; }

void CharacterWeaponSelector::Select() const {
  GameManager* game = GameManager::Instance();
  if (!game) game = Engine::FindObjectOfType<GameManager>();
  if (game && game->MainCharacter()) game->MainCharacter()->SelectWeapon(WeaponType);
}

}  // namespace Tarnwick
