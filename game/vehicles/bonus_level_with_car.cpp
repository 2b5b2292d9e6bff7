/*
 * Runs lanes of target cars past a character who stands still. Init poses the character, puts some
 * cars part of the way along the lanes and starts one self-renewing timer per lane; from then on
 * SpawnCar makes, places and aims the cars. A car leaves by arriving or by dying, and both ways go
 * through Forget, which takes it off _carsOnLevel, and then Despawn, which sinks and destroys it.
 * Delayed steps hold checked references, since a car or the level may be gone when they run.
 */
#include "game/vehicles/bonus_level_with_car.h"

#include "game/enemies/ragdoll_controller.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/physics/queries.h"

#include <algorithm>
#include <string>

namespace Tarnwick {

namespace {

// The ray starts probeHeight above the position and takes the first thing below it; with no hit
// the position comes back unchanged.
Engine::Vector3 OnGround(Engine::Vector3 position, float probeHeight) {
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(position + Engine::Vector3::up() * probeHeight, Engine::Vector3::down(), hit))
    return hit.point;
  return position;
}
}  // namespace

// Init and SpawnCar use both ends of a lane without checking them, so they rely on this check. The
// index is pushed before the error so that the message points at the faulty lane.
void BonusLevelWithCar::CheckDesign(Engine::LoadContext& context) const {
  context.Push("_spawnerDatas");
  for (size_t i = 0; i < _spawnerDatas.size(); ++i)
    if (!_spawnerDatas[i].SpawnPoint || !_spawnerDatas[i].DestinationPoint) {
      context.Push(i);
      context.Error("a lane with its SpawnPoint and DestinationPoint");
      context.Pop();
    }
  context.Pop();
  bool anyCar = false;
  for (const auto& data : _spawnObjectsDatas) anyCar = anyCar || !data.Cars.empty();
  // One entry with cars is enough; if an empty entry is drawn, MakeCar returns null and that spawn
  // is skipped.
  if (anyCar) return;
  context.Push("_spawnObjectsDatas");
  context.Error("at least one entry with car templates");
  context.Pop();
}

void BonusLevelWithCar::Init() {
  LevelBase::Init();
  FaceLookPoint();
  // The selector keeps pointers into _spawnObjectsDatas, so that vector must not grow or shrink
  // after this. Starting from an empty selector keeps a repeated Init from adding the entries
  // twice.
  _spawnChanceSelector = {};
  for (const auto& data : _spawnObjectsDatas) _spawnChanceSelector.AddChance(data.Chance, &data);
  for (const auto& button : _alertButtons)
    if (button) button->StartAlert();
  for (size_t lane = 0; lane < _spawnerDatas.size(); ++lane) {
    const BonusLevelWithCarSpawnerData& data = _spawnerDatas[lane];
    const Engine::Vector3 from = data.SpawnPoint->position(), to = data.DestinationPoint->position();
    // Lane 1 starts at 0.2; with gaps of 0.25 it gets cars at 0.2, 0.45 and 0.7, and 0.95 ends the
    // loop. Lane 4 would start at 0.8 and so gets none.
    for (float a = kPrefillStep * float(lane); a < kPrefillEnd; a += Engine::Random::Range(kMinPrefillGap, kMaxPrefillGap))
      SpawnCar(lane, Engine::Vector3::Lerp(from, to, std::clamp(a, 0.0f, 1.0f)));
    // The first wait grows with the lane index, so the lanes do not fire together: for a draw of 3
    // seconds lane 0 waits 1.5 and lane 2 waits 4.5.
    ScheduleSpawn(lane, Engine::Random::Range(data.RangeSpawnTime.x, data.RangeSpawnTime.y) * 0.5f * float(lane + 1));
  }
  LevelTimer::ShowTime(_levelDuration);
}

// The character stands still at the start point for the whole level, turned
// from its feet to the look point (one below the ground tilts the view down).
void BonusLevelWithCar::FaceLookPoint() {
  GameManager* game = GameManager::Instance();
  if (!game || !StartLevelPoint()) return;
  Engine::Transform* character = game->MainCharacter()->transform();
  character->SetParent(nullptr);
  character->SetPosition(StartLevelPoint()->position());
  if (!_lookPoint) return;
  // Points closer than about 0.001 give no usable direction, so the character then keeps its
  // rotation.
  const Engine::Vector3 look = _lookPoint->position() - StartLevelPoint()->position();
  if (look.sqrMagnitude() > 1e-6f) character->SetRotation(Engine::Quaternion::LookRotation(look));
}

void BonusLevelWithCar::LevelStart() {
  LevelBase::LevelStart();
  _timerLevelDuratuion.Start(_levelDuration);
}

// Each lane keeps its own rhythm, on unscaled time, for as long as the level lives.
void BonusLevelWithCar::ScheduleSpawn(size_t lane, float delay) {
  Engine::Ref<BonusLevelWithCar> self(this);
  // A one-shot call that books its successor after spawning, so a spawn that yields no car does
  // not break the chain. The lane's handle is overwritten each time and thus refers to the pending
  // call, which OnDestroy kills.
  _spawnerDatas[lane].DelaySpawnTween = Tween::DelayedCall(delay, [self, lane] {
                                          if (!self) return;
                                          const BonusLevelWithCarSpawnerData& data = self->_spawnerDatas[lane];
                                          self->SpawnCar(lane, data.SpawnPoint->position());
                                          self->ScheduleSpawn(lane, Engine::Random::Range(data.RangeSpawnTime.x,
                                                                                          data.RangeSpawnTime.y));
                                        })
                                            .SetUpdate(true)
                                            .SetTarget(this);
}

// Draws twice: an entry by its weight, then one of its templates with equal odds. An empty
// template slot gives null, which SpawnCar accepts.
CarBot* BonusLevelWithCar::MakeCar() {
  const BonusLevelWithCarObjectsData* data = _spawnChanceSelector.GetRandom();
  if (!data || data->Cars.empty()) return nullptr;
  const CarBot* carTemplate = data->Cars[size_t(Engine::Random::Range(0, int(data->Cars.size())))].get();
  return carTemplate ? Engine::World::Get().Instantiate(carTemplate, transform()) : nullptr;
}

void BonusLevelWithCar::SpawnCar(size_t lane, Engine::Vector3 position) {
  CarBot* car = MakeCar();
  if (!car) return;
  car->Init(_torqueMultiplayer, _maxTorque, _maxVelocity);
  Engine::Rigidbody* body = car->Rigidbody();
  // Collisions stay off until the car stands on its lane, so it cannot knock into things at the
  // spot where it was created.
  if (body) body->SetDetectCollisions(false);
  _carsOnLevel.emplace_back(car);
  const Engine::Vector3 at = OnGround(position, kGroundProbeHeight);
  Engine::Transform* destination = _spawnerDatas[lane].DestinationPoint.get();
  Engine::Vector3 ahead = destination->position() - at;
  // Flattened so that a destination higher or lower than the car does not pitch it.
  ahead.y = 0;
  const Engine::Quaternion facing =
      ahead.sqrMagnitude() > 1e-6f ? Engine::Quaternion::LookRotation(ahead) : car->transform()->rotation();
  car->transform()->SetPosition(at);
  car->transform()->SetRotation(facing);
  if (body) {
    body->MovePosition(at);
    body->MoveRotation(facing);
    body->SetDetectCollisions(true);
  }
  Engine::Ref<BonusLevelWithCar> self(this);
  Engine::Ref<CarBot> ref(car);
  car->SetNewTarget(destination, Core::CarCompleteDestinationType::Callback);
  car->OnCompleteDestination = [self, ref] {
    if (!self) return;
    self->Forget(ref.get());
    self->Despawn(ref);
  };
  if (body) {
    // Far above the default _maxVelocity of 10: CarBot::Drive cuts it to the limit, so the car
    // enters at full speed instead of building it up. It needs the rotation set above, as it uses
    // the car's forward.
    body->SetVelocity(car->transform()->forward() * kEntrySpeed);
    body->SetAngularVelocity(Engine::Vector3::zero());
  }
  Tween::DelayedCall(kRagdollOffDelay, [ref] {
    if (!ref) return;
    for (const auto& enemy : ref->EnemiesInCar())
      if (enemy && enemy->RagdollController()) enemy->RagdollController()->SetActiveRagdoll(false, true, true);
  }).SetTarget(this);
  // A shot car leaves the list at once, but its wreck stays for 3 seconds and then sinks for 2.
  car->OnKilled += [self](bool, CarBot* killed) {
    if (!self) return;
    self->Forget(killed);
    Engine::Ref<CarBot> wreck(killed);
    Tween::DelayedCall(kDeadCarDelay, [self, wreck] {
      if (self) self->Despawn(wreck);
    }).SetTarget(self.get());
  };
}

// Does nothing for a car that is no longer listed.
void BonusLevelWithCar::Forget(const CarBot* car) {
  std::erase_if(_carsOnLevel, [car](const Engine::Ref<CarBot>& c) { return c.get() == car; });
}

// Out of the physics, the car sinks out of sight, then goes.
void BonusLevelWithCar::Despawn(Engine::Ref<CarBot> car) {
  if (!car) return;
  if (Engine::Rigidbody* body = car->Rigidbody()) {
    body->SetIsKinematic(true);
    body->SetDetectCollisions(false);
  }
  car->SetFoolKinematic();
  Engine::Transform* t = car->transform();
  Engine::Vector3 to = t->position();
  // An absolute height, not a depth below the car: from y = 3 it sinks 8 units.
  to.y = kSinkHeight;
  Tween::To([car] { return car ? car->transform()->position() : Engine::Vector3::zero(); },
            [car](Engine::Vector3 p) {
              if (car) car->transform()->SetPosition(p);
            },
            to, kSinkDuration)
      .SetEase(Tween::Ease::InSine)
      .OnComplete([car] {
        if (car) Engine::Destroy(car->gameObject());
      })
      .SetTarget(this);
}

void BonusLevelWithCar::KillAllEnemies(Engine::Vector3 ammoHitPosition) {
  LevelBase::KillAllEnemies(ammoHitPosition);
  // Works on a copy, because a driver's death kills the car, and its OnKilled handler erases it
  // from _carsOnLevel during the loop.
  const std::vector<Engine::Ref<CarBot>> cars = _carsOnLevel;
  for (const auto& car : cars)
    if (car && car->IsLive()) car->KillRidersWithSuperShot();
}

void BonusLevelWithCar::KillAllCars() {
  // Copied for the same reason: Kill raises OnKilled before it returns.
  const std::vector<Engine::Ref<CarBot>> cars = _carsOnLevel;
  for (const auto& car : cars)
    if (car) car->Kill(false);
}

void BonusLevelWithCar::OnDestroy() {
  _timerLevelDuratuion.Stop();
  for (auto& lane : _spawnerDatas) lane.DelaySpawnTween.Kill();
  // Catches the tweens whose handles were not kept: the ragdoll and wreck delays and the sinking.
  Tween::Kill(this);
}

}  // namespace Tarnwick
