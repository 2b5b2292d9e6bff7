/*
 * Tracks which spawn points of a road section are still free and dresses the section for the
 * level's theme. Enabling refills the free list; drawing a point leaves it free until
 * UseSpawnPoint removes it, so a caller can reject a draw at no cost.
 */
#include "game/levels/runtime_environment_object.h"

#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "platform/engine/random.h"

#include <algorithm>

namespace Tarnwick {

Engine::Vector3 RuntimeEnvironmentObject::Size() const { return transform()->TransformVector(_size); }

// Copies the full list, so a section laid again from its pool offers all its points anew.
void RuntimeEnvironmentObject::OnEnable() { _unusedSpawnPoints = _enemySpawnPoints; }

void RuntimeEnvironmentObject::Start() {
  _poolableElement.Reset(GetComponent<Core::PoolableElement>());
  const GameManager* game = GameManager::Instance();
  const LevelThemeType theme =
      game && game->LevelManager() ? game->LevelManager()->CurrentLevel().Theme() : LevelThemeType::All;
  for (const auto& object : _levelThemeObjects)
    if (object) object->SetTheme(theme);
}

Engine::Transform* RuntimeEnvironmentObject::GetRandomSpawnPoint() const {
  // An empty list has no valid index to draw.
  if (_unusedSpawnPoints.empty()) return nullptr;
  return _unusedSpawnPoints[size_t(Engine::Random::Range(0, int(_unusedSpawnPoints.size())))].get();
}

void RuntimeEnvironmentObject::UseSpawnPoint(Engine::Transform* spawnPoint) {
  auto used = std::find_if(_unusedSpawnPoints.begin(), _unusedSpawnPoints.end(),
                           [spawnPoint](const auto& point) { return point.get() == spawnPoint; });
  // A point that is not in the free list, such as one already used, changes nothing.
  if (used != _unusedSpawnPoints.end()) _unusedSpawnPoints.erase(used);
}

}  // namespace Tarnwick
