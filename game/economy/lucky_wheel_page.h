#pragma once
// The lucky wheel page: a wheel that spins to a segment and grants its reward.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class LuckyWheelPage : public Engine::Behaviour {
  TW_REFLECT(LuckyWheelPage, Engine::Behaviour)
 public:
  // Once, when the game starts. Its wheel and buttons join with the page.
  void Init() {}
};

}  // namespace Tarnwick
