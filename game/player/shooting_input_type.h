#pragma once
// How a drag of the finger becomes the aim point on the screen.
#include "platform/engine/enum.h"

namespace Tarnwick {

enum class ShootingInputType {
  WithoutAim = 0,              // the finger is the aim; no crosshair
  AimBetweenCenterAndTap = 1,  // starts halfway between the centre and the finger, then follows the drag
  AimTapPosition = 2,          // the finger is the aim; a crosshair may show it
};
TW_ENUM(ShootingInputType, WithoutAim, AimBetweenCenterAndTap, AimTapPosition)

}  // namespace Tarnwick
