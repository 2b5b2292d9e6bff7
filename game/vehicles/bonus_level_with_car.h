#pragma once
// The bonus level with cars: a timed shooting gallery. The player stands at
// the start point facing the look point while enemy cars drive along the
// designers' lanes, new ones at random intervals on each lane; a car shot
// before it reaches the end of its lane drops experience. The countdown's
// end during play wins the level; the cars cannot lose it.
#include "core/random/chance_selector.h"
#include "game/enemies/alert_button.h"
#include "game/levels/level_base.h"
#include "game/levels/level_timer.h"
#include "game/vehicles/car_bot.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

#include <optional>
#include <vector>

namespace Tarnwick {

// One lane: where its cars come on, where they drive to and leave.
struct BonusLevelWithCarSpawnerData {
  Engine::Ref<Engine::Transform> SpawnPoint;
  Engine::Ref<Engine::Transform> DestinationPoint;
  Tween::Handle DelaySpawnTween;  // the lane's next spawn, while it waits
  Engine::Vector2 RangeSpawnTime{2, 4};  // seconds between two cars of the lane, both ends included
  template <class V>
  void Reflect(V& v) {
    v("SpawnPoint", SpawnPoint);
    v("DestinationPoint", DestinationPoint);
    v("RangeSpawnTime", RangeSpawnTime);
  }
};

// Car templates drawn together, and their weight among the others.
struct BonusLevelWithCarObjectsData {
  std::vector<Engine::Ref<CarBot>> Cars;
  float Chance = 1;
  template <class V>
  void Reflect(V& v) {
    v("Cars", Cars);
    v("Chance", Chance);
  }
};

class BonusLevelWithCar : public LevelBase {
  TW_REFLECT(BonusLevelWithCar, Tarnwick::LevelBase)
 public:
  BonusLevelWithCar() : LevelBase(Tarnwick::LevelType::BonusWithCar) {}

  template <class V>
  void Reflect(V& v) {
    LevelBase::Reflect(v);
    v("_lookPoint", _lookPoint);
    v("_alertButtons", _alertButtons);
    v("_torqueMultiplayer", _torqueMultiplayer);
    v("_maxTorque", _maxTorque);
    v("_maxVelocity", _maxVelocity);
    v("_levelDuration", _levelDuration);
    v("_spawnerDatas", _spawnerDatas);
    v("_spawnObjectsDatas", _spawnObjectsDatas);
  }

  // Cars fill each lane from 0.2 of the way per lane index on, this far apart (a fraction of the lane).
  static constexpr float kPrefillStep = 0.2f, kPrefillEnd = 0.8f, kMinPrefillGap = 0.15f, kMaxPrefillGap = 0.3f;
  static constexpr float kEntrySpeed = 300, kGroundProbeHeight = 100;
  static constexpr float kRagdollOffDelay = 0.5f, kDeadCarDelay = 3;
  static constexpr float kSinkHeight = -5, kSinkDuration = 2;

  // Every lane needs both ends, and the level some cars to send.
  void CheckDesign(Engine::LoadContext& context) const override;

  // The character stands at the start point; the alarms sound; the lanes
  // fill and start sending cars at once, before the start tap.
  void Init() override;
  // The countdown starts.
  void LevelStart() override;
  // The super shot: every rider of every living car, the drivers last.
  void KillAllEnemies(Engine::Vector3 ammoHitPosition) override;
  // Every car on the road dies, none counted for the player.
  void KillAllCars();

  Engine::Transform* LookPoint() const { return _lookPoint.get(); }
  const std::vector<Engine::Ref<CarBot>>& CarsOnLevel() const { return _carsOnLevel; }
  float LevelDuration() const { return _levelDuration; }
  const LevelTimer& Timer() const { return _timerLevelDuratuion; }

  // Cancels the lanes' pending spawns, the cars' delays and the countdown:
  // nothing comes after the level goes.
  void OnDestroy() override;

 private:
  void FaceLookPoint();
  void ScheduleSpawn(size_t lane, float delay);
  void SpawnCar(size_t lane, Engine::Vector3 position);
  CarBot* MakeCar();
  void Despawn(Engine::Ref<CarBot> car);
  void Forget(const CarBot* car);

  Engine::Ref<Engine::Transform> _lookPoint;
  std::vector<Engine::Ref<AlertButton>> _alertButtons;
  float _torqueMultiplayer = 100;
  float _maxTorque = 200;
  float _maxVelocity = 10;
  float _levelDuration = 30;
  std::vector<BonusLevelWithCarSpawnerData> _spawnerDatas;
  std::vector<BonusLevelWithCarObjectsData> _spawnObjectsDatas;

  std::vector<Engine::Ref<CarBot>> _carsOnLevel;
  LevelTimer _timerLevelDuratuion;
  Core::ChanceSelector<const BonusLevelWithCarObjectsData*> _spawnChanceSelector;
};

}  // namespace Tarnwick
