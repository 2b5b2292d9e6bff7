#pragma once
// The countdown label of the bonus levels; the game flow shows it exactly on
// bonus levels. Its label and countdown join with the bonus levels.
#include "engine/object.h"
#include "engine/reflect.h"

namespace Tarnwick {

class UiTimer : public Engine::Behaviour {
  TW_REFLECT(UiTimer, Engine::Behaviour)
};

}  // namespace Tarnwick
