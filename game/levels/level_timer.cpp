#include "game/levels/level_timer.h"

#include "game/economy/dropper.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_timer.h"

#include <cmath>

namespace Tarnwick {

namespace {
void Show(int seconds) {
  GameManager* game = GameManager::Instance();
  if (game && game->BonusLevelTimer()) game->BonusLevelTimer()->SetTime(seconds);
}

// While it runs, 29.5 s left reads 30 and 0.3 s reads 1: the display counts
// the seconds begun and never shows 0 while the level runs.
void ShowLeft(float secondsLeft) { Show(int(secondsLeft) + 1); }
}  // namespace

// Before the first step a whole 30 s reads 30, as the first step will.
void LevelTimer::ShowTime(float duration) { Show(int(std::ceil(duration))); }

void LevelTimer::Start(float duration) {
  // A new timer each run: a timer keeps its listeners for its whole life.
  _timer = std::make_unique<Core::Timer>();
  _timer->OnUpdate([](float left) { ShowLeft(left); }).OnComplete([] { Complete(); });
  _timer->PlayTimer(duration);
  ShowTime(duration);
}

void LevelTimer::Stop() {
  if (_timer) _timer->StopTimer();
}

void LevelTimer::Complete() {
  GameManager* game = GameManager::Instance();
  if (!game || game->GameState() != GameState::Gameplay) return;
  // The coins still on their way are taken back before the win page counts.
  if (Dropper* dropper = game->XpDropper()) dropper->ReturnAll();
  game->ChangeGameState(GameState::Win);
}

}  // namespace Tarnwick
