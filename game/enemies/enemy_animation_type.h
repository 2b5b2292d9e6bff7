#pragma once
// The enemy animation state machine's parameters. The values' names are the
// parameter names: content/animators/enemy.json has a trigger for every
// EnemyAnimationType value and the integer IndexLoveDance.
#include "platform/engine/enum.h"

namespace Tarnwick {

enum class EnemyAnimationType {
  Idle = 0,
  Walk = 1,
  Run = 2,
  AlertSeesBody = 3,
  AlertSeesEnemy = 4,
  Turn = 5,
  PushingButton = 6,
  PressBelly = 7,
  Cupid = 8,
  SittingIdle = 9,
  SittingIdleRight = 10,
  SittingIdleLeft = 11,
};
TW_ENUM(EnemyAnimationType, Idle, Walk, Run, AlertSeesBody, AlertSeesEnemy, Turn, PushingButton, PressBelly, Cupid,
        SittingIdle, SittingIdleRight, SittingIdleLeft)

// Which of the love dances a cupid hit plays (0 to 2).
enum class EnemyIntAnimation { IndexLoveDance = 0 };
TW_ENUM(EnemyIntAnimation, IndexLoveDance)

}  // namespace Tarnwick
