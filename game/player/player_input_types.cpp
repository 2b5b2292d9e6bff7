/*
 * Registers the four touch input and aiming types on their own; RegisterPlayerTypes registers the
 * same four together with the character, hands and camera.
 */
#include "game/player/player_input_types.h"

#include "game/player/aim_controller.h"
#include "game/player/aim_pointer.h"
#include "game/player/infinity_finger.h"
#include "game/player/input_controller.h"

namespace Tarnwick {

void RegisterPlayerInputTypes() {
  Engine::Types::Register<InputController>();
  Engine::Types::Register<AimController>();
  Engine::Types::Register<AimPointer>();
  Engine::Types::Register<InfinityFinger>();
}

}  // namespace Tarnwick
