#pragma once
// The car chase level: the player rides a car along an endless road while
// enemy cars come onto it in groups of one or two, settle behind and beside
// the player's car and in the end ram it. Destroying `_maxCarsOnLevel` cars
// wins the level; the third ram loses it. Cars that die without the
// player's doing (left behind, rammed, killed at the loss) are replaced.
#include "core/pools/pool.h"
#include "core/random/controlled_random.h"
#include "game/levels/level_base.h"
#include "game/levels/runtime_environmant_controller.h"
#include "game/vehicles/car_bot.h"
#include "game/vehicles/main_car_mover.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <optional>
#include <vector>

namespace Tarnwick {

class LevelWithCar : public LevelBase {
  TW_REFLECT(LevelWithCar, Tarnwick::LevelBase)
 public:
  LevelWithCar() : LevelBase(Tarnwick::LevelType::Chase) {}

  template <class V>
  void Reflect(V& v) {
    LevelBase::Reflect(v);
    v("_isSpawnNewCar", _isSpawnNewCar);
    v("_mainCarMover", _mainCarMover);
    v("_runtimeEnvironmantController", _runtimeEnvironmantController);
    v("_carSpawnX", _carSpawnX);
    v("_cars", _cars);
    v("_maxCarsOnLevel", _maxCarsOnLevel);
    v("_dynamicEnvironment", _dynamicEnvironment);
    v("_torqueMultiplayer", _torqueMultiplayer);
    v("_maxTorque", _maxTorque);
    v("_maxVelocity", _maxVelocity);
  }

  // Cars enter the road fast, then keep to their speed limit.
  static constexpr float kEntrySpeed = 300;
  static constexpr float kGroundProbeHeight = 100;

  // Seats the character on the level's start point (the seat of the
  // player's car), lays the road and makes a pool per car template.
  void Init() override;
  void LevelStart() override;
  void LevelWin() override;
  // The cars still driving die (and will be replaced); the player's car swerves off.
  void LevelLose() override;
  // The super shot: every rider of every living car, the drivers last.
  void KillAllEnemies(Engine::Vector3 ammoHitPosition) override;
  // Continues a lost chase on a freshly built copy with the counts read before the rebuild.
  void Revive(int killedCars, int carsLeft);
  // Every car of the current group dies, none counted for the player.
  void KillAllCars();
  // A car made outside the spawner joins the group; its death is counted.
  void AddCarOnLevel(CarBot* carBot);

  Tarnwick::MainCarMover* MainCarMover() const { return _mainCarMover.get(); }
  const std::vector<Engine::Ref<CarBot>>& CarsOnLevel() const { return _carsOnLevel; }
  int KilledCars() const { return _killedCars; }
  int CarsOnLevelLeft() const { return _carsOnLevelLeft; }
  int MaxCarsOnLevel() const { return _maxCarsOnLevel; }

  void Update() override;
  void FixedUpdate() override;

 private:
  bool IsGroupDone() const;
  // Side of the road for the next car of the group (-1, 0, +1).
  int NextSpawnSide() const;
  void SpawnCar(Engine::Vector3 spawnPosition, int carSide);
  void PlaceOnRoad(CarBot& car, Engine::Vector3 spawnPosition);
  void ShowTutorialTargets(CarBot& car);
  void KilledCar(bool isKilledByPlayer, CarBot* carBot);
  void Watch(CarBot* carBot);
  void SetProgress(bool isInst);

  bool _isSpawnNewCar = true;
  Engine::Ref<Tarnwick::MainCarMover> _mainCarMover;
  Engine::Ref<RuntimeEnvironmantController> _runtimeEnvironmantController;
  float _carSpawnX = 30;
  std::vector<Engine::Ref<CarBot>> _cars;
  int _maxCarsOnLevel = 8;  // cars to destroy to win, and all the level has
  Engine::Ref<Engine::Transform> _dynamicEnvironment;
  float _torqueMultiplayer = 200;
  float _maxTorque = 400;
  float _maxVelocity = 20;

  std::vector<Engine::Ref<CarBot>> _carsOnLevel;
  int _carsOnLevelLeft = 0;
  int _killedCars = 0;
  std::optional<Core::ControlledRandom<Core::Pool*>> _randomCarPools;
  int _carsInGroupCount = 1;
};

}  // namespace Tarnwick
