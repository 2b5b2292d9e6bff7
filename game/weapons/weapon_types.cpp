/*
 * Adds the weapon components to the engine's type registry in one call, and a new component needs
 * its own line here.
 */
#include "game_types.h"

#include "weapons/ammo.h"
#include "weapons/arrow_ammo.h"
#include "weapons/bow_weapon.h"
#include "weapons/brass_weapon.h"
#include "weapons/super_shoot.h"
#include "weapons/super_shoot_effect.h"
#include "weapons/target_shoot.h"
#include "weapons/targets_manager.h"
#include "weapons/throwing_weapons.h"
#include "weapons/thrown_ammo.h"
#include "weapons/weapon_skin_selector.h"

namespace Tarnwick {

// Registers the weapons, their projectiles and the super shot.
void RegisterWeaponTypes() {
  using Engine::Types::Register;
  Register<SuperShoot>();
  Register<SuperShootEffect>();
  Register<TargetsManager>();
  Register<Ammo>();
  Register<ArrowAmmo>();
  // ThrownAmmo is not registered itself, only the two types derived from it. The same goes for the
  // ThrowingWeapon template and its two weapons below.
  Register<KnifeAmmo>();
  Register<ShurikenAmmo>();
  Register<BowWeapon>();
  Register<KnifeWeapon>();
  Register<ShurikenWeapon>();
  Register<BrassWeapon>();
  Register<WeaponSkinSelector>();
  Register<TargetShoot>();
}

}  // namespace Tarnwick
