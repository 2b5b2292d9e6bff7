#pragma once
// On-screen markers that follow world objects (an enemy running to raise
// the alarm, enemies and loot keys during the tutorial), grouped by type so
// that a whole kind can be removed at once. The markers come from one pool
// of the interface.
#include "core/pools/pool.h"
#include "game/weapons/target_shoot.h"
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"

#include <functional>
#include <map>
#include <vector>

namespace Core {

enum class TargetType { Enemy = 0, LootKey = 1 };
TW_ENUM(TargetType, Enemy, LootKey)

}  // namespace Core

namespace Tarnwick {

class Enemy;

class TargetsManager : public Engine::Behaviour {
  TW_REFLECT(TargetsManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_uiCamera", _uiCamera);
    v("_targetShootPool", _targetShootPool);
  }

  // A marker over `follow`, raised by the world offset `offset`. Null (with
  // an error) when the pool has no marker template.
  TargetShoot* EnableTarget(Engine::GameObject* follow, Core::TargetType targetType, Engine::Vector3 offset);
  // A marker over the enemy's head. When the enemy dies the marker goes (if
  // `isDisableAfterKill`), then `onKilledEnemy` runs (if given); the handler
  // stays on the enemy for every later death too.
  TargetShoot* EnableEnemyTarget(Enemy* enemy, std::function<void()> onKilledEnemy, bool isDisableAfterKill);
  // Fades the marker out, when a list of that type exists.
  void DisableTarget(TargetShoot* target, Core::TargetType targetType);
  // Every shown marker of a type, last shown first; or of every type.
  void DisableAllTargets(Core::TargetType targetType);
  void DisableAllTargets();

  // The markers of a type that are still shown, in the order they were shown.
  std::vector<TargetShoot*> ShownTargets(Core::TargetType targetType) const;

 private:
  // A marker with the showing it was given here. A pooled marker may have
  // left (its object was destroyed) and come back for something else; such
  // an entry is stale and is never acted on.
  struct Shown {
    Engine::Ref<TargetShoot> marker;
    uint64_t showing = 0;
    bool IsCurrent() const { return marker && marker->IsShowing(showing); }
  };

  Engine::Ref<Engine::Camera> _uiCamera;
  Engine::Ref<Core::Pool> _targetShootPool;
  // A list is made the first time its type is used and is never removed.
  std::map<Core::TargetType, std::vector<Shown>> _typeToTargets;
};

}  // namespace Tarnwick
