/*
 * Makes the concrete weapon, projectile, marker and effect classes known to the engine's type
 * registry.
 */
#include "game/game_types.h"
#include "game/weapons/ammo.h"
#include "game/weapons/arrow_ammo.h"
#include "game/weapons/bow_weapon.h"
#include "game/weapons/brass_weapon.h"
#include "game/weapons/super_shoot.h"
#include "game/weapons/super_shoot_effect.h"
#include "game/weapons/target_shoot.h"
#include "game/weapons/targets_manager.h"
#include "game/weapons/throwing_weapons.h"
#include "game/weapons/thrown_ammo.h"
#include "game/weapons/weapon_skin_selector.h"

namespace Tarnwick {

// Registers the weapons, their projectiles and the super shot.
void RegisterWeaponTypes() {
  using Engine::Types::Register;
  Register<SuperShoot>();
  Register<SuperShootEffect>();
  Register<TargetsManager>();
  Register<Ammo>();
  Register<ArrowAmmo>();
  // Knives and shurikens register as their concrete classes; the ThrownAmmo base they share has no
  // entry of its own here.
  Register<KnifeAmmo>();
  Register<ShurikenAmmo>();
  Register<BowWeapon>();
  // ThrowingWeapon is a template with a pure virtual Held, so its two concrete weapons are
  // registered instead.
  Register<KnifeWeapon>();
  Register<ShurikenWeapon>();
  Register<BrassWeapon>();
  Register<WeaponSkinSelector>();
  Register<TargetShoot>();
}

}  // namespace Tarnwick
