#include "ui/tap_to_start.h"

#include "flow/game_manager.h"
#include "flow/level_events.h"
#include "prefs/prefs_key.h"

namespace Tarnwick {

void TapToStart::PointerClick() {
  GameManager* game = GameManager::Instance();
  SendLevelEvent(LevelEvent::Start);
  game->ChangeGameState(GameState::Gameplay);
  const bool isSuperShootTaught =
      Core::PrefsContainer::Level() >= game->TutorialController()->SuperShootTutorialIndex();
  if (SuperShoot* superShoot = game->MainCharacter()->SuperShoot())
    superShoot->gameObject()->SetActive(isSuperShootTaught);
  if (LevelBase* level = game->LevelManager()->CurrentLevel().LevelBase()) level->LevelStart();
}

}  // namespace Tarnwick
