/*
 * Answers type and theme questions about the level being played from a type copied at construction
 * and a reference to the level itself.
 */
#include "game/levels/dynamic_level_type.h"

namespace Tarnwick {

DynamicLevelType::DynamicLevelType(Tarnwick::LevelBase* levelBase)
    : _levelType(levelBase->LevelType()), _levelBase(levelBase) {}

bool DynamicLevelType::IsBonusLevel() const {
  return _levelType == LevelType::Bonus || _levelType == LevelType::BonusWithCar;
}

bool DynamicLevelType::IsLevelWithCar() const {
  return _levelType == LevelType::Chase || _levelType == LevelType::BonusWithCar;
}

// Needs a level: unlike the type checks, this reads through _levelBase.
LevelThemeType DynamicLevelType::Theme() const { return _levelBase->Theme(); }

}  // namespace Tarnwick
