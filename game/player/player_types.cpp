#include "game/game_types.h"
#include "game/player/aim_controller.h"
#include "game/player/aim_pointer.h"
#include "game/player/copy_camera_fields.h"
#include "game/player/hands.h"
#include "game/player/infinity_finger.h"
#include "game/player/input_controller.h"
#include "game/player/main_character.h"

namespace Tarnwick {

// Registers the character, its hands and camera, and the touch input and
// aiming.
void RegisterPlayerTypes() {
  using Engine::Types::Register;
  Register<MainCharacter>();
  Register<Hands>();
  Register<CopyCameraFields>();
  Register<InputController>();
  Register<AimController>();
  Register<AimPointer>();
  Register<InfinityFinger>();
}

}  // namespace Tarnwick
