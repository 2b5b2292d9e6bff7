#pragma once
// On-screen markers that follow world objects (an enemy running to raise
// the alarm, enemies and loot keys during the tutorial), grouped by type.
#include "engine/enum.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace Core {

enum class TargetType { Enemy = 0, LootKey = 1 };
TW_ENUM(TargetType, Enemy, LootKey)

}  // namespace Core

namespace Tarnwick {

class TargetsManager : public Engine::Behaviour {
  TW_REFLECT(TargetsManager, Engine::Behaviour)
 public:
  // Removes the shown markers of a type, or of every type. No marker can be
  // shown until the markers themselves exist, so there is none to remove yet.
  void DisableAllTargets(Core::TargetType targetType) {}
  void DisableAllTargets() {}
};

}  // namespace Tarnwick
