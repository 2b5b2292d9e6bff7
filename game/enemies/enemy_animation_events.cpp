/*
 * Turns an animation's event into the loss of the level: the camera zooms on the pushed button,
 * then the game goes to its Lose state.
 */
#include "game/enemies/enemy_animation_events.h"

#include "game/enemies/current_level.h"
#include "game/enemies/enemy_with_button.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_preset.h"
#include "game/player/main_character.h"

namespace Tarnwick {

namespace {
// The close-up looks a little above the pushed button, at normal speed.
constexpr float kButtonFocusHeight = 3;
constexpr float kButtonFocusStrength = 0.7f;
}  // namespace

void EnemyAnimationEvents::Start() { _enemy.Reset(gameObject()->GetComponentInParent<Enemy>()); }

void EnemyAnimationEvents::FailLevel() {
  GameManager* game = GameManager::Instance();
  // Only an enemy found dead stops the loss; with no enemy above this object the level is still
  // lost.
  if (!game || (_enemy && !_enemy->IsLive())) return;
  if (dynamic_cast<EnemyWithButton*>(_enemy.get())) {
    game->MainCharacter()->ZoomOnPosition(
        transform()->position() + Engine::Vector3{0, EnemyWithButton::kBellyFocusHeight, 0}, 1,
        EnemyWithButton::kBellyFocusStrength);
  } else {
    const LevelPreset* station = CurrentLevel::Station();
    // Without a station or a button the zoom is skipped, but the state still changes.
    if (const AlertButton* button = station ? station->AlertButton() : nullptr)
      game->MainCharacter()->ZoomOnPosition(
          button->transform()->position() + Engine::Vector3{0, kButtonFocusHeight, 0}, 1, kButtonFocusStrength);
  }
  game->ChangeGameState(GameState::Lose);
}

}  // namespace Tarnwick
