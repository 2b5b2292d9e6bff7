#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// How the character travels to a station.
enum class MovementTrafficType { Ladder = 0, Fan = 1, Zipline = 2 };
TW_ENUM(MovementTrafficType, Ladder, Fan, Zipline)

}  // namespace Tarnwick
