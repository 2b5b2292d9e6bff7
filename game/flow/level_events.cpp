/*
 * Gathers the values the three level analytics events share and hands them to the sender that
 * matches the event. They are read at the moment of the call, so a Complete sent after the stored
 * level index has advanced would carry the next level's number.
 */
#include "game/flow/level_events.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/services/analytics_manager.h"

#include <string>

namespace Tarnwick {

void SendLevelEvent(LevelEvent event) {
  GameManager* game = GameManager::Instance();
  const BowWithEffectData* bow = game->GiftController()->SelectedBowEffectData();
  const HandGiftData* hands = game->GiftController()->SelectedHandGiftData();
  // With nothing selected the event still goes out, with an empty name.
  const std::string bowName = bow ? bow->NameInUI : "";
  const std::string handsName = hands ? hands->NameInUI : "";
  const int level = Core::PrefsContainer::Level();
  const LevelType type = game->LevelManager()->CurrentLevel().LevelType();
  switch (event) {
    case LevelEvent::Start:
      AnalyticsManager::AnalyticsSendLevelStart(level, bowName, handsName, type);
      break;
    case LevelEvent::Fail:
      AnalyticsManager::AnalyticsSendLevelFail(level, bowName, handsName, type);
      break;
    case LevelEvent::Complete:
      AnalyticsManager::AnalyticsSendLevelComplete(level, bowName, handsName, type);
      break;
  }
}

}  // namespace Tarnwick
