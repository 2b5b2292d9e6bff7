/*
 * Shows the reward calendar and passes claims on to the manager. Init numbers the day elements and
 * connects the buttons once; after that each OnEnable redraws the marks and buttons from the
 * manager and the stored position. A claim, plain or rewarded, goes through Claim, which ends in
 * Return and so leads back to the start page.
 */
#include "game/economy/daily_reward_page.h"

#include "core/prefs/prefs_container.h"
#include "game/flow/game_manager.h"
#include "game/ui/tap_to_start.h"
#include "platform/ui/text_table.h"

#include <string>

namespace Tarnwick {

namespace {
void Show(const Engine::Component* part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}
}  // namespace

// --- a day ------------------------------------------------------------------------

void DailyRewardElement::Init(const DailyRewardData& data, int index) {
  _data = data;
  _index = index;
  if (_dayText) _dayText->SetText(Engine::Texts::Format("DayTitle", std::to_string(index + 1)));
  // An experience day shows its bare number, while a skins day's RewardText is a key looked up in
  // the text table.
  if (_rewardText)
    _rewardText->SetText(data.RewardType == DailyRewardType::Xp ? std::to_string(data.XpCount)
                                                                   : Engine::Texts::Get(data.RewardText));
  if (_rewardIcon)
    _rewardIcon->SetSprite(data.RewardType == DailyRewardType::Xp ? _xpSprite.get() : _skinsSprite.get());
}

void DailyRewardElement::SetClaimed(bool isClaimed) {
  if (_claimedScreen) _claimedScreen->SetActive(isClaimed);
}

void DailyRewardElement::SetCanClaim(bool isClaim) { Show(_claimBackground.get(), isClaim); }

// --- the page -----------------------------------------------------------------------

void DailyRewardPage::Init() {
  if (_isInited) return;
  _isInited = true;
  const DailyRewardManager* manager = GameManager::Instance()->DailyRewardManager();
  if (_rewardsParent)
    for (int i = 0; i < _rewardsParent->childCount(); ++i)
      if (auto* element = _rewardsParent->GetChild(i)->gameObject()->GetComponent<DailyRewardElement>()) {
        // The count of elements found so far serves as the day index, so a child without the
        // component does not use up a day. Elements beyond the calendar get the empty day that
        // GetData returns.
        const int day = int(_dailyRewardElements.size());
        element->Init(manager->GetData(day), day);
        _dailyRewardElements.emplace_back(element);
      }
  Engine::Ref<DailyRewardPage> self(this);
  if (_rewardButton)
    _rewardButton->OnRewarded.Subscribe([self] {
      if (self) self->Claim(kRewardedMultiplier);
    });
  if (_claimButton)
    _claimButton->onClick.Subscribe([self] {
      if (self) self->Claim(1);
    });
  if (_returnButton)
    _returnButton->onClick.Subscribe([self] {
      if (self) self->Return();
    });
}

// Before Init there are no elements or subscriptions to show, so an early activation is ignored.
void DailyRewardPage::OnEnable() {
  if (!_isInited) return;
  const DailyRewardManager* manager = GameManager::Instance()->DailyRewardManager();
  const std::optional<int> claimable = manager->GetClaimingDataIndex();
  const int next = Core::PrefsContainer::DailyRewardIndex();
  for (const auto& element : _dailyRewardElements) {
    if (!element) continue;
    // With a stored position of 3, elements 0 to 2 are marked as claimed, and element 3 is
    // highlighted only if its day is due now.
    element->SetClaimed(element->Index() < next);
    element->SetCanClaim(claimable && element->Index() == *claimable);
  }
  Show(_claimButton.get(), claimable.has_value());
  // The day is looked up only when there is one to claim. Skins have no amount to multiply, so
  // they are offered without the rewarded button.
  Show(_rewardButton.get(), claimable && manager->GetData(*claimable).RewardType == DailyRewardType::Xp);
  Show(_returnButton.get(), !claimable);
}

void DailyRewardPage::Claim(float multiplier) {
  GameManager* game = GameManager::Instance();
  // A second tap in the same frame, or a late reward, finds nothing to claim.
  if (!game->DailyRewardManager()->GetClaimingDataIndex()) return;
  game->DailyRewardManager()->ClaimLast(multiplier);
  Return();
}

// Serves both the return button and a finished claim. After a claim the new date and position are
// already stored when the start page refreshes.
void DailyRewardPage::Return() {
  GameManager* game = GameManager::Instance();
  Show(game->TapToStart(), true);
  gameObject()->SetActive(false);
  game->TapToStart()->RefreshPage();
}

}  // namespace Tarnwick
