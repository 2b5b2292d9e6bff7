#pragma once
// The chests page shown after a win with enough keys: keys open chests that hold rewards.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class ChestsPage : public Engine::Behaviour {
  TW_REFLECT(ChestsPage, Engine::Behaviour)
 public:
  // Once, when the game starts. Its chests and rewards join with the page.
  void Init() {}
};

}  // namespace Tarnwick
