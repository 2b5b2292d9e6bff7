#include "core/cheat/cheat_manager.h"
#include "core/core_types.h"

namespace Core {

void RegisterCheatTypes() { Engine::Types::Register<CheatManager>(); }

}  // namespace Core
