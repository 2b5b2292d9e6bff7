#include "game_types.h"

#include "weapons/super_shoot.h"
#include "weapons/super_shoot_effect.h"
#include "weapons/target_shoot.h"
#include "weapons/targets_manager.h"

namespace Tarnwick {

// Registers the weapons, their projectiles and the super shot.
void RegisterWeaponTypes() {
  using Engine::Types::Register;
  Register<SuperShoot>();
  Register<SuperShootEffect>();
  Register<TargetsManager>();
  Register<TargetShoot>();
}

}  // namespace Tarnwick
