#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// How an enemy car is destroyed; the level catalogue draws them without repeats.
enum class CarDestructionType { Smoke = 0, BrokenWheels = 1, Spin = 2 };
TW_ENUM(CarDestructionType, Smoke, BrokenWheels, Spin)

}  // namespace Tarnwick
