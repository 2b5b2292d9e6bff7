#pragma once
// Navigation on Recast and Detour: walkable meshes built from the level's
// colliders, paths over them and the agents that walk them.
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace Engine {

// The navigation types content may name.
void RegisterNavigationTypes();

}  // namespace Engine
