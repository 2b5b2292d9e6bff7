#pragma once

namespace Tarnwick {

// Registers every reflected type of the game that content may name.
void RegisterGameTypes();

// Each module registers its own types; RegisterGameTypes calls them all.
void RegisterEnemyTypes();
void RegisterWeaponTypes();
void RegisterEconomyTypes();
void RegisterUiTypes();
void RegisterServiceTypes();
void RegisterSkinTypes();

}  // namespace Tarnwick
