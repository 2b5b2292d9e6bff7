#include "game/flow/game_manager.h"
#include "game/game_types.h"

namespace Tarnwick {

// Registers the game manager, which runs a level from start to its end.
void RegisterFlowTypes() { Engine::Types::Register<GameManager>(); }

}  // namespace Tarnwick
