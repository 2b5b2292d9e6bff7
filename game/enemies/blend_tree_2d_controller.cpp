#include "game/enemies/blend_tree_2d_controller.h"

// Kept out of the header: the hands include the controller, and the game
// manager includes the hands.
#include "game/flow/game_manager.h"

namespace Tarnwick::BlendTreeTiming {

bool IsIndependentUpdate() { return GameManager::IsIndependetUpdate(); }

Tween::Handle Progress(float duration, Engine::SmallFunction<void(float)> onProgress) {
  return Tween::ToValue(0, 1, duration, std::move(onProgress))
      .SetUpdate(Tween::UpdateType::Normal, IsIndependentUpdate());
}

}  // namespace Tarnwick::BlendTreeTiming
