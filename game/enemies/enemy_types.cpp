/*
 * Feeds the engine's type registry from one function, so a class added to this group has to be
 * added here too. Components go through the plain Register, and those whose methods are called by
 * name from an animation clip also go through AnimationEvents::Register.
 */
#include "game/enemies/alert_button.h"
#include "game/enemies/armored_enemy.h"
#include "game/enemies/bonus_enemy.h"
#include "game/enemies/destructible_object.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_events.h"
#include "game/enemies/enemy_base.h"
#include "game/enemies/enemy_looks.h"
#include "game/enemies/enemy_ragdoll_component.h"
#include "game/enemies/enemy_with_button.h"
#include "game/enemies/enemy_with_radio.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/key_cage.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/enemies/simple_enemy.h"
#include "game/enemies/surveillance_camera.h"
#include "game/game_types.h"
#include "platform/animation/animation_events.h"

namespace Tarnwick {

// Registers the enemies, their models, their stations' props and the animation events they receive.
void RegisterEnemyTypes() {
  using Engine::Types::Register;
  Register<Enemy>();
  Register<SimpleEnemy>();
  Register<ArmoredEnemy>();
  Register<EnemyWithButton>();
  Register<EnemyWithRadio>();
  Register<BonusEnemy>();
  Register<BonusExplosionEnemy>();
  Register<EnemyBase>();
  Register<RagdollController>();
  Register<EnemyAnimationEvents>();
  Engine::AnimationEvents::Register<EnemyAnimationEvents>();
  Register<SurveillanceCamera>();
  Register<KeyCage>();
  Register<DestructibleObject>();
  // This second entry is for the event table: KeyCage::AnimationEventMethods ties the name
  // "StartMoveKey" to the method that frees the key. Without it the event at the end of the
  // opening animation would not reach the cage, and the key would stay inside.
  Engine::AnimationEvents::Register<KeyCage>();
  Register<AlertButton>();
  Register<EnemyRagdollComponent>();
  Register<FieldOfView>();
  Register<EnemySkinRandomizer>();
  Register<RandomizeMaterial>();
  Register<AnimationFootprints>();
  Engine::AnimationEvents::Register<AnimationFootprints>();
  Register<TestEnemyChanger>();
  Register<StickmanSwitcher>();
  Register<Terminator>();
}

}  // namespace Tarnwick
