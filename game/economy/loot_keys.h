#pragma once
// The key display of the gameplay screen and the chests page.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class LootKeys : public Engine::Behaviour {
  TW_REFLECT(LootKeys, Engine::Behaviour)
 public:
  // Once, when the game starts. Its key slots, its fader and its hide timer join with the display.
  void Init() {}
};

}  // namespace Tarnwick
