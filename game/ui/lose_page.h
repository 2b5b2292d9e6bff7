#pragma once
// The page of a lost level: a revive through a rewarded advertisement or a
// retry. Its offer and buttons join with the page; the game flow shows and
// hides it.
#include "engine/object.h"
#include "engine/reflect.h"

namespace Tarnwick {

class LosePage : public Engine::Behaviour {
  TW_REFLECT(LosePage, Engine::Behaviour)
};

}  // namespace Tarnwick
