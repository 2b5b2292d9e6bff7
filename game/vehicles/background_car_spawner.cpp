/*
 * Counts down in frame time and at zero takes a car from the pool and launches it from this
 * object's transform; outside the permitted game states the countdown is paused, not reset.
 */
#include "game/vehicles/background_car_spawner.h"

#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/vehicles/background_car.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace Tarnwick {

void BackgroundCarSpawner::Update() {
  const GameManager* game = GameManager::Instance();
  Core::Pool* pool = game && game->LevelManager() ? game->LevelManager()->BackgroundCarPool() : nullptr;
  if (!pool || !pool->Prefab()) {
    SetEnabled(false);
    return;
  }
  const GameState state = game->GameState();
  if (_isSpawnOnlyInGameplay && state != GameState::Gameplay && state != GameState::TapToPlay) return;
  _timer -= Engine::Time::deltaTime;
  if (_timer > 0) return;
  if (BackgroundCar* car = pool->Get<BackgroundCar>()) car->StartMove(transform(), _durationMovement, _lenghtMovement);
  // Drawn even when the pool gave no car, so the next try waits a full delay.
  _timer = Engine::Random::Range(_delayBetweenSpawn.x, _delayBetweenSpawn.y);
}

}  // namespace Tarnwick
