#include "game/game_types.h"
#include "game/vehicles/finish_car.h"
#include "game/vehicles/level_with_car.h"

namespace Tarnwick {

// Registers the level that ends in a car and the car itself.
void RegisterVehicleTypes() {
  using Engine::Types::Register;
  Register<LevelWithCar>();
  Register<FinishCar>();
}

}  // namespace Tarnwick
