#pragma once
// A cage holding a loot key, placed as a child of its station.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class KeyCage : public Engine::Behaviour {
  TW_REFLECT(KeyCage, Engine::Behaviour)
 public:
  // Decides whether the cage stays on the level: an inactive cage is left
  // out (false); a guaranteed one stays; any other stays with the loot-key
  // chance of the scene's LootKeysManager and is hidden otherwise. A kept
  // or hidden cage answers true.
  bool Init(bool isGarantChest);
};

}  // namespace Tarnwick
