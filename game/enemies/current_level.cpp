/*
 * Looks up the level being played through the game manager on each call and keeps nothing, so an
 * answer holds only for the moment it is asked.
 */
#include "game/enemies/current_level.h"

#include "game/flow/game_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace Tarnwick::CurrentLevel {

namespace {
const DynamicLevelType* Played() {
  const GameManager* game = GameManager::Instance();
  return game && game->LevelManager() ? &game->LevelManager()->CurrentLevel() : nullptr;
}
}  // namespace

bool IsLevelWithCar() {
  const DynamicLevelType* level = Played();
  return level && level->IsLevelWithCar();
}

Tarnwick::Level* StationLevel() {
  const DynamicLevelType* level = Played();
  // The type is tested first, so a level of another kind is not asked for a Tarnwick::Level.
  return level && level->LevelType() == LevelType::Escape ? level->GetLevel<Tarnwick::Level>() : nullptr;
}

LevelPreset* Station() {
  Tarnwick::Level* level = StationLevel();
  return level ? level->CurrentPresset() : nullptr;
}

}  // namespace Tarnwick::CurrentLevel
