#include "game/vehicles/level_with_car.h"

#include "game/flow/game_manager.h"
#include "game/player/main_character.h"

namespace Tarnwick {

void LevelWithCar::Init() {
  LevelBase::Init();
  GameManager* game = GameManager::Instance();
  if (game && StartLevelPoint()) {
    Engine::Transform* character = game->MainCharacter()->transform();
    character->SetParent(StartLevelPoint(), false);
    character->SetLocalPosition(Engine::Vector3::zero());
    character->SetLocalRotation(Engine::Quaternion::identity());
  }
  _carsOnLevelLeft = _maxCarsOnLevel;
}

void LevelWithCar::Revive(int killedCars, int carsLeft) {
  _killedCars = killedCars;
  _carsOnLevelLeft = carsLeft;
}

}  // namespace Tarnwick
