/*
 * Calls each folder's registration in turn; a new folder's function has to be added here as well.
 */
#include "game/game_types.h"

namespace Tarnwick {

void RegisterGameTypes() {
  RegisterFlowTypes();
  RegisterLevelTypes();
  RegisterVehicleTypes();
  RegisterTutorialTypes();
  RegisterPlayerTypes();
  RegisterEnemyTypes();
  RegisterWeaponTypes();
  RegisterEconomyTypes();
  RegisterUiTypes();
  RegisterServiceTypes();
  RegisterSkinTypes();
}

}  // namespace Tarnwick
