#pragma once
// A marker that older play-scene layouts carry; it does nothing, and exists
// so that scenes naming it still load.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class MoneyMultiplier : public Engine::Behaviour {
  TW_REFLECT(MoneyMultiplier, Engine::Behaviour)
};

}  // namespace Tarnwick
