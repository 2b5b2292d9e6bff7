#include "game/game_types.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_text.h"

namespace Tarnwick {

// Registers the first level's tutorial and its texts.
void RegisterTutorialTypes() {
  using Engine::Types::Register;
  Register<TutorialController>();
  Register<TutorialText>();
}

}  // namespace Tarnwick
