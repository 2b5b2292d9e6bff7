/*
 * Runs the chase as a loop between a spawner and a death handler. FixedUpdate fills a group one
 * car at a time while _carsOnLevelLeft lasts and starts a new group once the whole old one is
 * dead. SpawnCar takes a car from a pool, sets it at the roadside and sends it to the centre line,
 * where a callback turns it into a follower. Watch ties its death to KilledCar, which either
 * returns the car to the count or moves the level toward the win. Init must come first, as it sets
 * the count and makes the pools.
 */
#include "game/vehicles/level_with_car.h"

#include "core/audio/audio_manager.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/progress_bar.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/random.h"
#include "platform/physics/queries.h"

#include <algorithm>
#include <string>

namespace Tarnwick {

namespace {
constexpr int kAdvanceCarsPerPool = 2;

bool IsCarTutorialComplete() { return TutorialController::IsComplete(TutorialState::FirstShootOnLevelWithCar); }

}  // namespace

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
  if (_runtimeEnvironmantController) _runtimeEnvironmantController->Init();
  // The shuffle bag deals each pool once a round and a dead car stays where
  // it fell, so each pool makes its share of the level's cars in advance and
  // none is copied during play.
  const int templates = int(std::count_if(_cars.begin(), _cars.end(), [](const auto& car) { return bool(car); }));
  // Division rounded up: 8 cars over 3 templates give (8 + 2) / 3 = 3 per pool. With 8 templates
  // the share is 1, and kAdvanceCarsPerPool raises it to 2.
  const int carsPerPool = templates > 0 ? (_maxCarsOnLevel + templates - 1) / templates : 0;
  std::vector<Core::Pool*> pools;
  for (size_t i = 0; i < _cars.size(); ++i)
    if (_cars[i])
      pools.push_back(Core::Pool::Create(_cars[i]->gameObject(), std::max(kAdvanceCarsPerPool, carsPerPool),
                                         "Pool_Car_" + std::to_string(i), transform(), Core::PoolType::Default));
  _randomCarPools.emplace(std::move(pools));
  SetProgress(true);
}

void LevelWithCar::SetProgress(bool isInst) {
  const GameManager* game = GameManager::Instance();
  ProgressBar* bar = game && game->GameplayPage() ? game->GameplayPage()->ProgressBar() : nullptr;
  // The casts keep the fraction: 3 of 8 fills 0.375, where whole numbers would give 0.
  if (bar) bar->SetFill(_maxCarsOnLevel > 0 ? float(_killedCars) / float(_maxCarsOnLevel) : 0, isInst);
}

void LevelWithCar::Update() {
  if (_dynamicEnvironment && _mainCarMover) _dynamicEnvironment->SetPosition(_mainCarMover->transform()->position());
}

// --- spawning ------------------------------------------------------------------------

bool LevelWithCar::IsGroupDone() const {
  if (_carsOnLevel.empty()) return true;
  // A group still being filled is not done, even if its first car is already dead; FixedUpdate
  // then goes on to add the second.
  if (int(_carsOnLevel.size()) != _carsInGroupCount) return false;
  for (const auto& car : _carsOnLevel)
    if (car && car->IsLive()) return false;
  return true;
}

int LevelWithCar::NextSpawnSide() const {
  if (_carsInGroupCount == 1 || _carsOnLevel.empty() || !_carsOnLevel.front()) return 0;
  // The second car of a pair takes the other side of the player's car.
  const CarBot& first = *_carsOnLevel.front();
  // Measures where the first car is heading, not where it is now. A target at x -3 with the player
  // at x 1 gives -4, so the second car gets side 1; a difference of 0 gives -1.
  const float x = first.CarFollowData().GetPosition().x - (_mainCarMover ? _mainCarMover->transform()->position().x : 0);
  return x < 0 ? 1 : -1;
}

void LevelWithCar::FixedUpdate() {
  const GameManager* game = GameManager::Instance();
  // Cars also come while the game waits for the first tap.
  if (!game || (game->GameState() != GameState::Gameplay && game->GameState() != GameState::TapToPlay)) return;
  if (_carsOnLevelLeft <= 0 || !_isSpawnNewCar || !_runtimeEnvironmantController) return;
  if (IsGroupDone()) {
    _carsOnLevel.clear();
    // The upper end is left out, so a group has one or two cars; until the tutorial is complete it
    // has one. If no spawn point is found for the first car, the empty group counts as done at the
    // next step and its size is drawn again.
    _carsInGroupCount = IsCarTutorialComplete() ? Engine::Random::Range(1, 3) : 1;
  } else if (int(_carsOnLevel.size()) >= _carsInGroupCount) {
    return;
  }
  const int side = NextSpawnSide();
  const std::optional<Engine::Vector3> spawn = _runtimeEnvironmantController->GetRandomSpawnPoint(side);
  if (!spawn) return;  // tried again next step
  SpawnCar(*spawn, _carsInGroupCount == 1 ? 0 : spawn->x < 0 ? -1 : 1);
}

void LevelWithCar::SpawnCar(Engine::Vector3 spawnPosition, int carSide) {
  Core::Pool* pool = _randomCarPools ? _randomCarPools->GetRandom() : nullptr;
  CarBot* car = pool ? pool->Get<CarBot>() : nullptr;
  if (!car || !_mainCarMover) return;
  car->Init(_torqueMultiplayer, _maxTorque, _maxVelocity);
  Engine::Rigidbody* body = car->Rigidbody();
  // Collisions stay off until the car stands at the roadside, so that it touches nothing where it
  // was or on the jump there.
  if (body) body->SetDetectCollisions(false);
  Watch(car);
  if (!IsCarTutorialComplete()) ShowTutorialTargets(*car);
  PlaceOnRoad(*car, spawnPosition);
  if (body) body->SetDetectCollisions(true);

  Engine::Transform* playerCar = _mainCarMover->transform();
  // Drawn once, at the spawn, and kept by the callback, which applies it to wherever the player's
  // car is by then.
  const Engine::Vector3 offset = _mainCarMover->GetRandomFollowPoint(carSide) - playerCar->position();
  Engine::Vector3 entry = car->transform()->position();
  // Straight across to the centre line: a car placed at (30, 0, 50) first makes for (0, 0, 50).
  entry.x = 0;
  Engine::Ref<CarBot> self(car);
  Engine::Ref<Engine::Transform> follow(playerCar);
  car->SetNewTarget(entry, Core::CarCompleteDestinationType::Callback);
  // The car or the player's car may be gone by the time this runs, so both are held by references
  // that can be tested. The new target's type is Nan, so arriving at it does not call back again.
  car->OnCompleteDestination = [self, follow, offset] {
    if (!self) return;
    if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(Core::SoundGameplay::SpawnCar);
    for (const auto& enemy : self->EnemiesInCar())
      if (enemy && enemy->RagdollController()) enemy->RagdollController()->SetActiveRagdoll(false, true, true);
    self->IsFollowPlayer = true;
    self->SetNewTarget(follow.get(), offset, Core::CarCompleteDestinationType::Nan);
  };
  if (body) {
    // Has to follow PlaceOnRoad, which gives the car the heading used here.
    body->SetVelocity(car->transform()->forward() * kEntrySpeed);
    body->SetAngularVelocity(Engine::Vector3::zero());
  }
  // Spent last: a spawn given up for want of a pool or car costs the level nothing, and
  // ShowTutorialTargets still sees the count from before this car.
  --_carsOnLevelLeft;
}

// On the ground at the road's edge, facing the road's centre line.
void LevelWithCar::PlaceOnRoad(CarBot& car, Engine::Vector3 spawnPosition) {
  // Just the sign of the spawn point's x is used: -12 becomes -30 with the default _carSpawnX, and
  // 0 goes to the right edge. If the ray below meets no ground, the spawn point's height stays.
  Engine::Vector3 at{spawnPosition.x < 0 ? -_carSpawnX : _carSpawnX, spawnPosition.y, spawnPosition.z};
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(at + Engine::Vector3::up() * kGroundProbeHeight, Engine::Vector3::down(), hit))
    at = hit.point;
  Engine::Vector3 centre = at;
  centre.x = 0;
  const Engine::Quaternion facing = Engine::Quaternion::LookRotation(centre - at);
  // The transform is set as well as the body because SpawnCar reads its position and forward
  // direction straight afterwards, before the next physics step.
  car.transform()->SetPosition(at);
  car.transform()->SetRotation(facing);
  if (Engine::Rigidbody* body = car.Rigidbody()) {
    body->MovePosition(at);
    body->MoveRotation(facing);
  }
}

// The car tutorial marks the first car's riders, and the drivers after it.
void LevelWithCar::ShowTutorialTargets(CarBot& car) {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->TargetsManager()) return;
  // For the first of 8 cars both counts are 8, for the second 7 and 8. If the first is lost
  // without the player's doing the count is back at 8, and its replacement has all its riders
  // marked too.
  const bool isFirstCar = _carsOnLevelLeft == _maxCarsOnLevel;
  for (const auto& enemy : car.EnemiesInCar()) {
    if (!enemy || !enemy->gameObject()->activeSelf()) continue;
    if (isFirstCar || enemy->IsDriver()) game->TargetsManager()->EnableEnemyTarget(enemy.get(), nullptr, true);
  }
}

void LevelWithCar::Watch(CarBot* carBot) {
  _carsOnLevel.emplace_back(carBot);
  Engine::Ref<LevelWithCar> self(this);
  carBot->OnKilled += [self](bool isKilledByPlayer, CarBot* car) {
    if (self) self->KilledCar(isKilledByPlayer, car);
  };
}

// Takes nothing from _carsOnLevelLeft, so such a car comes on top of those the spawner will send.
void LevelWithCar::AddCarOnLevel(CarBot* carBot) {
  if (carBot) Watch(carBot);
}

void LevelWithCar::KilledCar(bool isKilledByPlayer, CarBot*) {
  if (!isKilledByPlayer) {
    // Among spawned cars, those killed by the player, those alive and those to come add up to
    // _maxCarsOnLevel: 3 + 1 + 4 = 8 becomes 3 + 0 + 5 when the living one is lost.
    ++_carsOnLevelLeft;  // replaced by a new car
    return;
  }
  ++_killedCars;
  SetProgress(false);
  if (_killedCars >= _maxCarsOnLevel)
    if (GameManager* game = GameManager::Instance()) game->SetGameState(GameState::Win);
}

// --- the level's hooks ---------------------------------------------------------------

void LevelWithCar::Revive(int killedCars, int carsLeft) {
  _killedCars = killedCars;
  _carsOnLevelLeft = carsLeft;
  SetProgress(false);
}

void LevelWithCar::LevelStart() {
  LevelBase::LevelStart();
  if (!IsCarTutorialComplete()) return;
  if (const GameManager* game = GameManager::Instance(); game && game->TargetsManager())
    game->TargetsManager()->DisableAllTargets();
}

void LevelWithCar::LevelWin() {
  LevelBase::LevelWin();
  // From here on groups of two may come, and new cars are no longer marked.
  TutorialController::SetComplete(TutorialState::FirstShootOnLevelWithCar);
}

void LevelWithCar::LevelLose() {
  LevelBase::LevelLose();
  // These deaths are not the player's, so KilledCar puts each living car back into the count that
  // a revived chase goes on with.
  KillAllCars();
  if (_mainCarMover) _mainCarMover->StarLoseAnimation();
}

void LevelWithCar::KillAllCars() {
  // A death may add a car to the group through its handlers; go over a copy.
  const std::vector<Engine::Ref<CarBot>> cars = _carsOnLevel;
  for (const auto& car : cars)
    if (car) car->Kill(false);
}

void LevelWithCar::KillAllEnemies(Engine::Vector3) {
  const std::vector<Engine::Ref<CarBot>> cars = _carsOnLevel;
  // Dead cars stay in the list until the next group starts, so they are passed over here.
  for (const auto& car : cars)
    if (car && car->IsLive()) car->KillRidersWithSuperShot();
}

}  // namespace Tarnwick
