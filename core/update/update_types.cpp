/*
 * Registers MonoUpdator with the engine's type registry when RegisterUpdateTypes is called.
 */
#include "core/core_types.h"
#include "core/update/mono_updator.h"

namespace Core {

void RegisterUpdateTypes() { Engine::Types::Register<MonoUpdator>(); }

}  // namespace Core
