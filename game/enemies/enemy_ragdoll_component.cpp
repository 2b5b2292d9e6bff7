#include "enemies/enemy_ragdoll_component.h"

#include "enemies/enemy.h"

namespace Tarnwick {

Enemy* EnemyRagdollComponent::Enemy() const { return GetComponentInParent<Tarnwick::Enemy>(true); }

}  // namespace Tarnwick
