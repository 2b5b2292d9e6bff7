/*
 * Connects the rewarded block's two outcomes to the game manager: a reward revives, a refusal
 * restarts the level. The buttons are wired once in Awake, while each opening sets the title again
 * and chooses between the revive offer and the block's alternative by the kind and progress of the
 * current level. The managers are looked up at each use and a missing one is skipped.
 */
#include "game/ui/lose_page.h"

#include "core/audio/taptic_manager.h"
#include "core/prefs/prefs_container.h"
#include "game/flow/game_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/services/advertising_manager.h"
#include "game/services/analytics_manager.h"
#include "platform/ui/text_table.h"

#include <string>

namespace Tarnwick {

void LosePage::Awake() {
  if (!_rewardedBlock) return;
  // The block keeps these callbacks, so they hold a reference they can test instead of a bare
  // pointer to the page.
  Engine::Ref<LosePage> self(this);
  _rewardedBlock->Init(
      AdRewardType::revive,
      [self] {
        if (self) self->OnRewarded();
      },
      [self] {
        if (self) self->OnNoThanks();
      });
}

void LosePage::OnEnable() {
  if (Core::TapticManager* taptic = Core::TapticManager::Instance()) taptic->CallTaptic(Core::TapticType::MediumImpact);
  const AdvertisingManager* ads = AdvertisingManager::Instance();
  if (ads && ads->IsRewardedLoaded()) AnalyticsManager::AnalyticsSendAdOfferId(AdRewardType::revive);
  if (_levelText) _levelText->SetText(Engine::Texts::Format("LevelFailed", std::to_string(Core::PrefsContainer::Level() + 1)));
  if (!_rewardedBlock) return;
  // The block keeps this choice over the reset it makes when it is enabled.
  if (IsReviveOffered())
    _rewardedBlock->Show(true);
  else
    _rewardedBlock->EnableAlternative();
}

bool LosePage::IsReviveOffered() {
  const GameManager* game = GameManager::Instance();
  // Without a game manager nothing could carry out the revive, so the page shows the alternative.
  if (!game) return false;
  const DynamicLevelType& current = game->LevelManager()->CurrentLevel();
  switch (current.LevelType()) {
    case LevelType::Chase:
      return true;
    case LevelType::Escape: {
      const Level* level = current.GetLevel<Level>();
      // Index 0 means the player fell at the first station and gets no offer; from index 1 on he
      // does.
      return level && level->CurrentPressetIndex() > 0;
    }
    default:
      // The other kinds cannot be revived: an advertisement watched for
      // them would bring nothing.
      return false;
  }
}

void LosePage::OnRewarded() {
  if (GameManager* game = GameManager::Instance()) game->Revive();
}

void LosePage::OnNoThanks() {
  // The result is not looked at: the restart follows whether or not an advertisement was shown.
  if (AdvertisingManager* ads = AdvertisingManager::Instance()) ads->TryShowInterstitial();
  if (GameManager* game = GameManager::Instance()) game->RestartLevel();
}

}  // namespace Tarnwick
