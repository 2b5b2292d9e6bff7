/*
 * Registers the cheat manager and the concrete menu elements by type, so that content templates
 * can name them.
 */
#include "core/cheat/cheat_manager.h"
#include "core/core_types.h"

namespace Core {

void RegisterCheatTypes() {
  Engine::Types::Register<CheatManager>();
  Engine::Types::Register<Cheat::Window>();
  Engine::Types::Register<Cheat::Group>();
  Engine::Types::Register<Cheat::Button>();
  Engine::Types::Register<Cheat::Space>();
  Engine::Types::Register<Cheat::Title>();
}

}  // namespace Core
