/*
 * Turns an alert into a lost level after a delay. StartAlert hands the timer a callback to
 * PressBelly and Kill stops that timer; without a timer an alert never leads to the press.
 */
#include "game/enemies/enemy_with_button.h"

#include "game/enemies/enemy_animation_type.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"

namespace Tarnwick {

void EnemyWithButton::Init() {
  // Read before the base Init runs, while it still tells whether an earlier Init took place.
  const bool isFirst = !IsInited();
  Enemy::Init();
  // A later Init must not cut a countdown that is already running.
  if (isFirst && _fillTimer) _fillTimer->StopTimer();
}

void EnemyWithButton::StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst) {
  Enemy::StartAlert(alertObjectPosition, isSeeBody, isInst);
  if (_fillTimer) _fillTimer->StartTimer(_timeWaitForPressButton, [this] { PressBelly(); });
}

void EnemyWithButton::Kill(bool isKilledByPlayer) {
  Enemy::Kill(isKilledByPlayer);
  if (_fillTimer) _fillTimer->StopTimer();
}

void EnemyWithButton::PressBelly() {
  // Runs from the timer's callback, so life is checked again at zero.
  if (!IsLive()) return;
  if (AnimatorController* animation = Animation()) animation->SetTrigger(EnemyAnimationType::PressBelly);
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (MainCharacter* character = game->MainCharacter())
    character->ZoomOnPosition(transform()->position() + Engine::Vector3{0, kBellyFocusHeight, 0}, 1,
                              kBellyFocusStrength);
  game->ChangeGameState(GameState::Lose);
}

}  // namespace Tarnwick
