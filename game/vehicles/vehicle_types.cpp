#include "game/game_types.h"
#include "game/vehicles/background_car.h"
#include "game/vehicles/background_car_spawner.h"
#include "game/vehicles/bonus_level_with_car.h"
#include "game/vehicles/car_bot.h"
#include "game/vehicles/car_destruction_type.h"
#include "game/vehicles/car_initializer_for_video.h"
#include "game/vehicles/enemy_in_car.h"
#include "game/vehicles/finish_car.h"
#include "game/vehicles/level_with_car.h"
#include "game/vehicles/main_car_mover.h"
#include "game/vehicles/wheel.h"

namespace Tarnwick {

// Registers the car levels, the cars and their riders, the traffic, and the station levels' finish car.
void RegisterVehicleTypes() {
  using Engine::Types::Register;
  Register<LevelWithCar>();
  Register<BonusLevelWithCar>();
  Register<FinishCar>();
  Register<MainCarMover>();
  Register<CarBot>();
  Register<EnemyInCar>();
  Register<Wheel>();
  Register<BackgroundCar>();
  Register<BackgroundCarSpawner>();
  Register<CarInitializerForVideo>();
}

}  // namespace Tarnwick
