/*
 * Registers the scene switcher's component class with the engine's types.
 */
#include "core/core_types.h"
#include "core/scenes/scene_manager.h"

namespace Core {

void RegisterSceneTypes() { Engine::Types::Register<SceneManager>(); }

}  // namespace Core
