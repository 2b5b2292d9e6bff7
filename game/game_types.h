#pragma once

namespace Tarnwick {

// Registers every reflected type of the game that content may name.
void RegisterGameTypes();

// Each folder registers its own types in its *_types.cpp; RegisterGameTypes
// calls them all.
void RegisterEconomyTypes();
void RegisterEnemyTypes();
void RegisterFlowTypes();
void RegisterLevelTypes();
void RegisterPlayerTypes();
void RegisterServiceTypes();
void RegisterSkinTypes();
void RegisterTutorialTypes();
void RegisterUiTypes();
void RegisterVehicleTypes();
void RegisterWeaponTypes();

}  // namespace Tarnwick
