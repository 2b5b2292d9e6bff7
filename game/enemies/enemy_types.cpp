#include "animation/animation_events.h"
#include "enemies/enemy.h"
#include "enemies/enemy_animation_events.h"
#include "enemies/enemy_base.h"
#include "enemies/enemy_ragdoll_component.h"
#include "enemies/field_of_view.h"
#include "enemies/ragdoll_controller.h"
#include "game_types.h"

namespace Tarnwick {

// Registers the enemies, their models, their stations' props and the animation events they receive.
void RegisterEnemyTypes() {
  using Engine::Types::Register;
  Register<Enemy>();
  Register<EnemyBase>();
  Register<RagdollController>();
  Register<EnemyAnimationEvents>();
  Engine::AnimationEvents::Register<EnemyAnimationEvents>();
  Register<SurveillanceCamera>();
  Register<KeyCage>();
  Register<AlertButton>();
  Register<EnemyRagdollComponent>();
  Register<FieldOfView>();
}

}  // namespace Tarnwick
