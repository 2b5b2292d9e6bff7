#pragma once
// The car chase level: the player rides a car on an endless road and shoots
// the cars that pursue it; it is won when enough of them are destroyed.
// The road, the spawning and the cars join it with the vehicles.
#include "game/levels/level_base.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class LevelWithCar : public LevelBase {
  TW_REFLECT(LevelWithCar, Tarnwick::LevelBase)
 public:
  LevelWithCar() : LevelBase(Tarnwick::LevelType::Chase) {}

  template <class V>
  void Reflect(V& v) {
    LevelBase::Reflect(v);
    v("_maxCarsOnLevel", _maxCarsOnLevel);
  }

  // Seats the character on the level's start point (the seat of the
  // player's car) and arms the level's cars.
  void Init() override;
  // Continues a lost chase on a freshly built copy with the counts read before the rebuild.
  void Revive(int killedCars, int carsLeft);

  int KilledCars() const { return _killedCars; }
  int CarsOnLevelLeft() const { return _carsOnLevelLeft; }

 private:
  int _maxCarsOnLevel = 8;  // cars to destroy to win, and all the level has
  int _carsOnLevelLeft = 0;
  int _killedCars = 0;
};

}  // namespace Tarnwick
