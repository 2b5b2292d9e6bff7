#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// A designer tag on each enemy: it picks the model variant and is counted per level.
enum class EnemyType {
  Simple = 0,
  WithButton = 1,
  NightVision = 2,
  Armored = 3,
  WithRadio = 4,
  InCar = 5,
  Bonus = 6,
  BonusExplosion = 7,
};
TW_ENUM(EnemyType, Simple, WithButton, NightVision, Armored, WithRadio, InCar, Bonus, BonusExplosion)

}  // namespace Tarnwick
