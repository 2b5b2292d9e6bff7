/*
 * Runs a level as a row of stations, with _currentPresetIndex marking where play stands. Init
 * gathers enemies and bodies, initialises the stations, then queues the navigation mesh build and,
 * behind it, StartCurrentPresset. From there NextPresset and Revive move the index and switch
 * station AI, while LevelLose and KillAllEnemies act on the station it points at. Hit lookups go
 * through two maps keyed by object id, which LearnStations fills.
 */
#include "game/levels/level.h"

#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <string>

namespace Tarnwick {

namespace {
// Every object with a physics body under `root`, inactive ones included.
template <class Target, class Map>
void MapBodies(const Engine::Component& root, Target* target, Map& map) {
  // A body found under two targets ends up with the one mapped last.
  for (Engine::Rigidbody* body : root.gameObject()->GetComponentsInChildren<Engine::Rigidbody>(true))
    map[body->gameObject()->instanceId()] = Engine::Ref<Target>(target);
}

template <class Map>
auto* Lookup(const Map& map, const Engine::GameObject* object) {
  using Target = decltype(map.begin()->second.get());
  if (!object) return Target(nullptr);
  const auto found = map.find(object->instanceId());
  return found == map.end() ? Target(nullptr) : found->second.get();
}
}  // namespace

int Level::DrawGarantKeyCagePresset(int presetsCount) {
  // With 4 stations this is Range(0, 3), whose exclusive upper bound keeps out index 3, the
  // finish. With one station or none, max holds the bound at 0 and the draw gives 0.
  return Engine::Random::Range(0, std::max(presetsCount - 1, 0));
}

void Level::Init() {
  LevelBase::Init();
  GameManager* game = GameManager::Instance();
  if (game) game->MainCharacter()->transform()->SetParent(nullptr);
  if (_levelPresets.empty()) Engine::Log::Error("Level " + gameObject()->name() + ": _levelPresets is empty");
  LearnStations();
  const int stations = int(_levelPresets.size());
  const int garantStation = DrawGarantKeyCagePresset(stations);
  const Engine::Vector3 offset = game ? game->LevelManager()->OffsetCameraLook() : Engine::Vector3::zero();
  const float sideOffset = game ? game->LevelManager()->OffsetCameraLookBySide() : 0.0f;
  for (int i = 0; i < stations; ++i)
    if (LevelPreset* preset = _levelPresets[size_t(i)].get()) preset->Init(offset, sideOffset, i == garantStation);

  if (_navMeshSurface)
    _navMeshSurface->BuildNavMeshAtEndOfFrame();
  else
    Engine::Log::Error("Level " + gameObject()->name() + ": _navMeshSurface is not set; enemies have no walkable mesh");
  // Queued after the build, so the station's enemies wake on a finished mesh.
  Engine::World::Get().AtEndOfFrame([self = Engine::Ref<Level>(this)] {
    // The level may be destroyed before the frame ends, so the callback holds a Ref and checks it.
    if (self) self->StartCurrentPresset();
  });
}

void Level::LearnStations() {
  // Starting from empty containers keeps a repeated call from listing enemies twice.
  _enemiesOnLevel.clear();
  _ragdollToEnemy.clear();
  _rigdbodyToSurveillanceCamera.clear();
  for (const auto& preset : _levelPresets) {
    if (!preset) continue;
    for (const auto& enemy : preset->Enemies()) {
      if (!enemy) continue;
      _enemiesOnLevel.push_back(enemy);
      MapBodies(*enemy, enemy.get(), _ragdollToEnemy);
    }
    for (const auto& camera : preset->SurveillanceCameras())
      if (camera) MapBodies(*camera, camera.get(), _rigdbodyToSurveillanceCamera);
  }
}

void Level::StartCurrentPresset() {
  // Set even when there is no current station, since Revive reads it to decide whether to start AI
  // itself.
  _isPressetStarted = true;
  if (LevelPreset* current = CurrentPresset()) current->EnableAiOnPreset();
}

LevelPreset* Level::CurrentPresset() const {
  // Covers an empty list as well as the index NextPresset leaves behind after the last station.
  if (_currentPresetIndex < 0 || _currentPresetIndex >= int(_levelPresets.size())) return nullptr;
  return _levelPresets[size_t(_currentPresetIndex)].get();
}

LevelPreset* Level::NextPresset() {
  // The old station must be completed before the index moves, because CurrentPresset follows the
  // index.
  if (LevelPreset* current = CurrentPresset()) current->CompletedPresset();
  ++_currentPresetIndex;
  LevelPreset* next = CurrentPresset();
  if (next) next->EnableAiOnPreset();
  return next;
}

void Level::Revive(int pressetIndex) {
  if (pressetIndex < 0 || pressetIndex >= int(_levelPresets.size())) {
    Engine::Log::Error("Level " + gameObject()->name() + ": no station " + std::to_string(pressetIndex) +
                       " to revive at");
    return;
  }
  if (LevelPreset* current = CurrentPresset()) current->DisableAiOnPreset();
  _currentPresetIndex = pressetIndex;
  // Before the queued start has run, moving the index is enough: StartCurrentPresset will pick up
  // the new station.
  if (_isPressetStarted) StartCurrentPresset();
}

void Level::LevelLose() {
  LevelBase::LevelLose();
  if (LevelPreset* current = CurrentPresset())
    if (AlertButton* button = current->AlertButton()) button->StartAlert();
}

void Level::KillAllEnemies(Engine::Vector3 ammoHitPosition) {
  if (LevelPreset* current = CurrentPresset()) current->KillAllEnemies(ammoHitPosition);
}

Enemy* Level::RagdollToEnemy(const Engine::GameObject* ragdollPart) const {
  return Lookup(_ragdollToEnemy, ragdollPart);
}

SurveillanceCamera* Level::RigidbodyToSurveillanceCamera(const Engine::GameObject* body) const {
  return Lookup(_rigdbodyToSurveillanceCamera, body);
}

}  // namespace Tarnwick
