/*
 * Enters the surface and agent classes in the engine's type registry.
 */
#include "platform/navigation/navigation.h"

namespace Engine {

void RegisterNavigationTypes() {
  Types::Register<NavMeshSurface>();
  Types::Register<NavMeshAgent>();
}

}  // namespace Engine
