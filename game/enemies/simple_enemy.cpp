/*
 * Builds the delayed alarm run as a tween sequence and ties it to the enemy's own alert.
 * SimpleEnemy keeps one sequence at a time and starts it just before the base alert; when the
 * pause is over, the callback looks at the enemy afresh and acts only if it still exists and
 * lives.
 */
#include "game/enemies/simple_enemy.h"

#include "game/flow/game_manager.h"
#include "game/levels/level_preset.h"
#include "game/weapons/targets_manager.h"

namespace Tarnwick {

namespace AlertReaction {

namespace {
void Run(Enemy& enemy, bool isAlertFace) {
  if (!enemy.IsLive()) return;
  if (isAlertFace && enemy.EnemyBase()) enemy.EnemyBase()->SetEmotion(EnemyEmotion::Alert);
  const Tarnwick::LevelPreset* station = enemy.LevelPreset();
  // The run needs a station with a button; the target mark below is given either way.
  if (const AlertButton* button = station ? station->AlertButton() : nullptr)
    enemy.MoveTo(button->MovementTarget(), true);
  if (GameManager* game = GameManager::Instance(); game && game->TargetsManager())
    game->TargetsManager()->EnableEnemyTarget(&enemy, {}, true);
}
}  // namespace

// The sequence has no target on purpose: the alert that follows its
// creation kills every tween aimed at the enemy's object.
Tween::Sequence RunToAlertButton(Enemy& enemy, bool isInst, bool isAlertFace) {
  Tween::Sequence reaction = Tween::NewSequence();
  if (!isInst) reaction.AppendInterval(kAlertPause);
  reaction.AppendCallback([target = Engine::Ref<Enemy>(&enemy), isAlertFace] {
    if (Enemy* alerted = target.get()) Run(*alerted, isAlertFace);
  });
  return reaction;
}

}  // namespace AlertReaction

void SimpleEnemy::StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst) {
  // A repeated alert restarts the pause, so two runs never wait side by side.
  _alertSequence.Kill();
  _alertSequence = AlertReaction::RunToAlertButton(*this, isInst, true);
  Enemy::StartAlert(alertObjectPosition, isSeeBody, isInst);
}

}  // namespace Tarnwick
