#include "game_types.h"

#include "enemies/enemy.h"
#include "enemies/enemy_ragdoll_component.h"
#include "enemies/field_of_view.h"

namespace Tarnwick {

// Registers the enemies, their stations' props and the animation parameter controllers.
void RegisterEnemyTypes() {
  using Engine::Types::Register;
  Register<SurveillanceCamera>();
  Register<KeyCage>();
  Register<AlertButton>();
  Register<EnemyRagdollComponent>();
  Register<FieldOfView>();
}

}  // namespace Tarnwick
