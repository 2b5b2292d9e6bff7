/*
 * Runs the start page. Init binds the buttons, each showing refreshes the widgets and may hand
 * over to the daily reward page, and a click on the tap area or a drag begun there goes through
 * PointerClick into gameplay. The managers are reached through the GameManager singleton, the
 * stored level and experience through PrefsContainer. Init has to run first, since OnEnable
 * returns early until then.
 */
#include "game/ui/tap_to_start.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/daily_reward_page.h"
#include "game/economy/rank_controller.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_events.h"
#include "game/levels/level_manager.h"
#include "game/player/aim_pointer.h"
#include "game/player/main_character.h"
#include "game/skins/new_item_alert.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/weapons/super_shoot.h"

namespace Tarnwick {

// A second call would subscribe each handler again, so one click would run it twice.
void TapToStart::Init() {
  // The handlers capture this reference and test it, so a click after the page is gone does
  // nothing.
  Engine::Ref<TapToStart> self(this);
  if (_selectionBowButton)
    _selectionBowButton->onClick.Subscribe([self] {
      if (self && self->_bowSelectorWindow) self->_bowSelectorWindow->SetShow(true);
    });
  if (_dailyRewardButton)
    _dailyRewardButton->onClick.Subscribe([self] {
      if (self) self->OpenDailyReward();
    });
  if (_luckyWheelButton)
    _luckyWheelButton->onClick.Subscribe([self] {
      if (self) self->OpenLuckyWheel();
    });
  if (_tapArea)
    _tapArea->onClick.Subscribe([self] {
      if (self) self->PointerClick();
    });
  if (_bowSelectorWindow) _bowSelectorWindow->Init();
  _isInited = true;
}

void TapToStart::OnEnable() {
  if (!_isInited) return;
  RefreshPage();
  const GameManager* game = GameManager::Instance();
  if (!_dailyRewardButton || !game) return;
  // With a threshold of 3, the button is hidden at stored level 2 and shown from 3 on.
  const bool isOffered = Core::PrefsContainer::Level() >= game->ShowDailyRewardsOnLevel();
  _dailyRewardButton->gameObject()->SetActive(isOffered);
  // Stays the last step, because OpenDailyReward deactivates this object from inside its own
  // OnEnable.
  if (isOffered && game->DailyRewardManager()->GetClaimingDataIndex()) OpenDailyReward();
}

void TapToStart::RefreshPage() {
  if (_levelProgression) _levelProgression->ResetProgression();
  // What a badge tells may have changed on the page that was just closed.
  for (NewItemAlert* alert : gameObject()->GetComponentsInChildren<NewItemAlert>()) alert->UpdateActive();
  const GameManager* game = GameManager::Instance();
  if (!_rankProgressMenu || !game || !game->RankController()) return;
  const RankController& ranks = *game->RankController();
  const RankData current = ranks.GetCurrentRankData();
  const RankData next = ranks.GetNextRankData();
  _rankProgressMenu->ResetMenu(Core::PrefsContainer::XP(), next.ReachAfter, current.ReachAfter, current.RankIcon.get(),
                               next.RankIcon.get());
}

void TapToStart::OpenDailyReward() {
  if (GameManager* game = GameManager::Instance())
    if (DailyRewardPage* page = game->DailyRewardPage()) page->gameObject()->SetActive(true);
  gameObject()->SetActive(false);
}

void TapToStart::OpenLuckyWheel() {
  if (GameManager* game = GameManager::Instance())
    if (LuckyWheelPage* page = game->LuckyWheelPage()) page->gameObject()->SetActive(true);
}

void TapToStart::PointerClick() {
  GameManager* game = GameManager::Instance();
  SendLevelEvent(LevelEvent::Start);
  game->ChangeGameState(GameState::Gameplay);
  // The control is set both ways, so one left active earlier is hidden again below the tutorial's
  // level.
  const bool isSuperShootTaught =
      Core::PrefsContainer::Level() >= game->TutorialController()->SuperShootTutorialIndex();
  if (SuperShoot* superShoot = game->MainCharacter()->SuperShoot())
    superShoot->gameObject()->SetActive(isSuperShootTaught);
  if (LevelBase* level = game->LevelManager()->CurrentLevel().LevelBase()) level->LevelStart();
  if (_settingsMoveOut) _settingsMoveOut->Move(false);
  if (IAimPointerReceiver* weapon = HeldWeapon()) weapon->OnPointerDown();
}

void StartDragArea::OnBeginDrag(const Engine::UI::PointerEventData&) {
  // PointerClick does not check whether the page is showing, so a drag is ignored here while the
  // page is inactive or disabled.
  if (_tapToStart && _tapToStart->isActiveAndEnabled()) _tapToStart->PointerClick();
}

}  // namespace Tarnwick
