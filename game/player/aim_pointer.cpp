/*
 * Passes a fresh press on the aiming area to the weapon found below the game's main character, and
 * does nothing when a link in that chain is null.
 */
#include "game/player/aim_pointer.h"

#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "platform/input/input.h"

namespace Tarnwick {

IAimPointerReceiver* HeldWeapon() {
  GameManager* game = GameManager::Instance();
  Tarnwick::MainCharacter* character = game ? game->MainCharacter() : nullptr;
  return character ? character->GetComponentInChildren<IAimPointerReceiver>() : nullptr;
}

void AimPointer::OnPointerDown(const Engine::UI::PointerEventData&) {
  if (!Engine::Input::GetMouseButtonDown(0)) return;
  if (IAimPointerReceiver* weapon = HeldWeapon()) weapon->OnPointerDown();
}

}  // namespace Tarnwick
