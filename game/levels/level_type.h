#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// The kind of a level, set from its class when it is initialised.
enum class LevelType {
  Nan = 0,           // no level built yet
  Escape = 1,        // station level on foot (Level)
  Chase = 2,         // car chase (LevelWithCar)
  Bonus = 3,         // timed waves of enemies
  BonusWithCar = 4,  // timed lanes of cars
};
TW_ENUM(LevelType, Nan, Escape, Chase, Bonus, BonusWithCar)

}  // namespace Tarnwick
