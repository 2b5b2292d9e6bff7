#include "game/economy/daily_reward_page.h"

#include "game/flow/game_manager.h"
#include "game/ui/tap_to_start.h"

namespace Tarnwick {

void DailyRewardPage::Init() {
  Engine::Ref<DailyRewardPage> self(this);
  if (_returnButton)
    _returnButton->onClick.Subscribe([self] {
      if (self) self->Return();
    });
}

void DailyRewardPage::Return() {
  gameObject()->SetActive(false);
  if (GameManager* game = GameManager::Instance())
    if (Tarnwick::TapToStart* page = game->TapToStart()) page->gameObject()->SetActive(true);
}

}  // namespace Tarnwick
