#pragma once
// One section of the endless road of the car levels: its length along the
// road, the points beside it where enemy cars may come on, and the
// decorations that show by the level's theme.
#include "core/pools/pool.h"
#include "game/levels/level_theme_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Tarnwick {

class RuntimeEnvironmentObject : public Engine::Behaviour {
  TW_REFLECT(RuntimeEnvironmentObject, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_size", _size);
    v("_offset", _offset);
    v("_enemySpawnPoints", _enemySpawnPoints);
    v("_levelThemeObjects", _levelThemeObjects);
  }

  // The section's extent in world axes (its own size turned and scaled as the section is).
  Engine::Vector3 Size() const;
  // A random spawn point not used since the section was last laid; null when all were.
  Engine::Transform* GetRandomSpawnPoint() const;
  void UseSpawnPoint(Engine::Transform* spawnPoint);
  // Null until the section has started, its first time on the road.
  Core::PoolableElement* PoolableElement() const { return _poolableElement.get(); }

  void OnEnable() override;
  void Start() override;

 private:
  Engine::Vector3 _size;
  Engine::Vector3 _offset;  // centre of the outline drawn in the editor
  std::vector<Engine::Ref<Engine::Transform>> _enemySpawnPoints;
  std::vector<Engine::Ref<LevelThemeObject>> _levelThemeObjects;
  std::vector<Engine::Ref<Engine::Transform>> _unusedSpawnPoints;
  Engine::Ref<Core::PoolableElement> _poolableElement;
};

}  // namespace Tarnwick
