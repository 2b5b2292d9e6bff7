/*
 * Enters the four touch input and aiming classes in the engine's type registry, one call per
 * class, through a single function.
 */
#include "player/player_input_types.h"

#include "player/aim_controller.h"
#include "player/aim_pointer.h"
#include "player/infinity_finger.h"
#include "player/input_controller.h"

namespace Tarnwick {

void RegisterPlayerInputTypes() {
  Engine::Types::Register<InputController>();
  Engine::Types::Register<AimController>();
  Engine::Types::Register<AimPointer>();
  Engine::Types::Register<InfinityFinger>();
}

}  // namespace Tarnwick
