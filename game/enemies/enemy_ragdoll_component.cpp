/*
 * Leads from an object below the model to its Enemy, through an EnemyBase preset or found among
 * its parents.
 */
#include "game/enemies/enemy_ragdoll_component.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_base.h"

namespace Tarnwick {

void EnemyRagdollComponent::Awake() {
  if (!_enemyBase) _enemyBase.Reset(GetComponentInParent<Tarnwick::EnemyBase>(true));
}

Enemy* EnemyRagdollComponent::Enemy() const { return _enemyBase ? _enemyBase->Enemy() : nullptr; }

}  // namespace Tarnwick
