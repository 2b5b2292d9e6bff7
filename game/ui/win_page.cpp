#include "game/ui/win_page.h"

#include "core/audio/taptic_manager.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/claim_gift_page.h"
#include "game/economy/gift_controller.h"
#include "game/economy/rank_controller.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/services/advertising_manager.h"
#include "game/services/analytics_manager.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/ui/ui_tweens.h"
#include "platform/engine/log.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace Tarnwick {

namespace {

// "+150", "+52.5": the general number format, up to 7 significant digits.
std::string XpLabel(float xp) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "+%.7g", double(xp));
  return buffer;
}

Tween::Handle ScaleTo(Engine::Ref<Engine::Transform> target, float scale) {
  return UiTweens::ScaleTo(std::move(target), scale, WinPage::kPulseHalfTime);
}

void SlideAndFadeOut(Engine::Ref<Engine::UI::Text> label) {
  if (!label) return;
  Engine::Ref<Engine::UI::RectTransform> rect = label->rectTransform();
  Tween::To([rect] { return rect ? rect->anchoredPosition().x : 0.0f; },
            [rect](float x) {
              if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
            },
            WinPage::kSlideX, WinPage::kSlideTime)
      .SetEase(Tween::Ease::InBack)
      .SetTarget(label.get());
  Tween::ToAlpha([label] { return label ? label->color() : Engine::Color::white(); },
                 [label](Engine::Color c) {
                   if (label) label->SetColor(c);
                 },
                 0.0f, WinPage::kFadeTime)
      .SetEase(Tween::Ease::InCirc)
      .SetTarget(label.get());
}

AdvertisingManager* Ads() { return AdvertisingManager::Instance(); }

}  // namespace

// What one AddXp call counts with: its opening, and the rank rows and the
// total before the addition (the rows move on once the count shows a rise).
struct WinPage::XpCount {
  int opening = 0;
  RankData current;
  RankData next;
  int tmpTotalXp = 0;
  bool isNewRank = false;
};

void WinPage::Awake() {
  Engine::Ref<WinPage> self(this);
  if (GameManager* game = GameManager::Instance())
    _claimSubscription = game->ClaimGiftPage()->OnClaim.Subscribe([self] {
      if (self) self->NextEvent();
    });
  if (!_rewardedBlock) return;
  _rewardedBlock->Init(
      AdRewardType::multiply,
      [self] {
        if (self) self->OnRewarded();
      },
      [self] {
        if (self) self->OnNoThanks();
      });
}

void WinPage::OnEnable() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  ++_opening;
  _hasLeft = false;
  _interstitial.Kill();
  _interstitial = Tween::DelayedCall(kInterstitialDelay, [] {
    if (AdvertisingManager* ads = Ads()) ads->TryShowInterstitial();
  });
  ResetProgression();
  if (Core::TapticManager* taptic = Core::TapticManager::Instance()) taptic->CallTaptic(Core::TapticType::MediumImpact);
  const bool isOffered = IsMultiplierOffered();
  _moneyAdded = false;
  _tmpXpForLevel = game->MainCharacter()->XpForLevel();
  PrepareXpLabel();
  ResetRankMenu();
  if (_multiplierXp) _multiplierXp->Enable(_tmpXpForLevel);
  ShowOffer(isOffered);
}

void WinPage::OnDisable() { _interstitial.Kill(); }

void WinPage::OnDestroy() {
  _interstitial.Kill();
  GameManager* game = GameManager::Instance();
  if (_claimSubscription && game && game->ClaimGiftPage()) game->ClaimGiftPage()->OnClaim.Unsubscribe(_claimSubscription);
}

// Hidden in its resting place, opaque, with the level's experience; the
// label's animations of an earlier opening stop.
void WinPage::PrepareXpLabel() {
  if (!_xpForLevel) return;
  Tween::Kill(_xpForLevel.get());
  Tween::Kill(_xpForLevel->transform());
  _xpForLevel->transform()->SetLocalScale(Engine::Vector3::zero());
  Engine::Color color = _xpForLevel->color();
  color.a = 1;
  _xpForLevel->SetColor(color);
  if (Engine::UI::RectTransform* rect = _xpForLevel->rectTransform()) rect->SetAnchoredPosition({0, 0});
  _xpForLevel->SetText(XpLabel(float(_tmpXpForLevel)));
}

bool WinPage::IsMultiplierOffered() const {
  const TutorialController* tutorial = GameManager::Instance()->TutorialController();
  return AdvertisingManager::IsRewardedReady() && Core::PrefsContainer::Level() >= tutorial->TutorialsCount();
}

void WinPage::ResetProgression() {
  if (!_levelProgression) return;
  const LevelGroupsData* group = _levelProgression->ResetProgression();
  if (!group) return;
  const int after = GameManager::Instance()->LevelManager()->GetCurrentLevelGroups().indexLevelInGroup + 1;
  if (after < 0 || after >= int(group->FillsByIndex.size())) {
    Engine::Log::Error("WinPage: the level group has no fill after level " + std::to_string(after - 1) +
                       " (FillsByIndex needs one entry per level and one more)");
    return;
  }
  _levelProgression->SetFill(group->FillsByIndex[size_t(after)], false);
}

void WinPage::ResetRankMenu() {
  if (!_rankProgressMenu) return;
  const Tarnwick::RankController* rank = GameManager::Instance()->RankController();
  const RankData current = rank->GetCurrentRankData();
  const RankData next = rank->GetNextRankData();
  _rankProgressMenu->ResetMenu(Core::PrefsContainer::XP(), next.ReachAfter, current.ReachAfter,
                               current.RankIcon.get(), nullptr);
}

void WinPage::ShowOffer(bool isOffered) {
  if (!_rewardedBlock) {
    if (!isOffered) AddXp(false);
    return;
  }
  // The block keeps this choice over the reset it makes when it is enabled.
  if (isOffered) {
    AnalyticsManager::AnalyticsSendAdOfferId(AdRewardType::multiply);
    _rewardedBlock->Show(false);
  } else {
    _rewardedBlock->DisableAll();
    AddXp(false);
  }
}

void WinPage::OnRewarded() {
  if (_multiplierXp) _multiplierXp->SelectMultiplier();
  if (_rewardedBlock) _rewardedBlock->DisableAll();
  AddXp(true);
}

void WinPage::OnNoThanks() {
  if (_moneyAdded) {
    NextEvent();
    return;
  }
  AddXp(false);
  if (_rewardedBlock) _rewardedBlock->DisableAll();
}

void WinPage::AddXp(bool withMultiplier) {
  Tarnwick::RankController* rank = GameManager::Instance()->RankController();
  auto count = std::make_shared<XpCount>();
  count->opening = _opening;
  count->current = rank->GetCurrentRankData();
  count->next = rank->GetNextRankData();
  _moneyAdded = true;
  const float multiplier = withMultiplier && _multiplierXp ? _multiplierXp->LastMuiltiplier() : 1.0f;
  const float xp = multiplier * float(_tmpXpForLevel);
  if (_xpForLevel) _xpForLevel->SetText(XpLabel(xp));
  count->tmpTotalXp = Core::PrefsContainer::XP();
  rank->AddXP(int(std::trunc(xp)));
  const int newTotalXp = Core::PrefsContainer::XP();

  PlayCount(count, newTotalXp);
}

// The label pulses, then slides off and fades while the total counts up on
// the rank widget; a pause later the page moves on. The sequence is not
// kept: nothing cancels the count, and leaving is guarded in AfterCount.
void WinPage::PlayCount(const std::shared_ptr<XpCount>& count, int newTotalXp) {
  Engine::Ref<WinPage> self(this);
  Engine::Ref<Engine::UI::Text> label = _xpForLevel;
  Engine::Ref<Engine::Transform> labelTransform(label ? label->transform() : nullptr);
  auto startCount = [self, label, count, newTotalXp] {
    SlideAndFadeOut(label);
    Tween::ToValue(float(count->tmpTotalXp), float(newTotalXp), kTimeXpAnimation, [self, count](float value) {
      if (self) self->OnCount(*count, value);
    }).SetEase(Tween::Ease::Linear);
  };
  Tween::NewSequence()
      .Append(ScaleTo(labelTransform, kPulseScale))
      .Append(ScaleTo(labelTransform, 1.0f))
      .AppendCallback(startCount)
      .AppendInterval(kAfterCountPause)
      .AppendCallback([self, count] {
        if (self) self->AfterCount(*count);
      });
}

void WinPage::OnCount(XpCount& count, float value) {
  if (count.opening != _opening) return;
  if (!(count.current == count.next) && value >= float(count.next.ReachAfter)) {
    const Tarnwick::RankController* rank = GameManager::Instance()->RankController();
    count.current = rank->GetCurrentRankData();
    count.next = rank->GetNextRankData();
    if (_rankProgressMenu) _rankProgressMenu->NextRankAnimation(count.current.RankIcon.get());
    count.isNewRank = true;
  }
  if (_rankProgressMenu) _rankProgressMenu->SetFill(int(std::trunc(value)), count.next.ReachAfter, count.current.ReachAfter);
}

void WinPage::AfterCount(const XpCount& count) {
  // A count from an earlier opening, or one that ends after the page was
  // closed (a restart from the cheat menu), moves nothing on.
  if (count.opening != _opening || !isActiveAndEnabled()) return;
  // A rank rise with fewer than three keys and an advertisement to offer is
  // where the claim-gift page offers a random locked skin; it moves the page
  // on when it is done.
  if (!count.isNewRank || Core::PrefsContainer::LootKey() >= kKeysForChests || !AdvertisingManager::IsRewardedReady()) {
    NextEvent();
    return;
  }
  const GameManager* game = GameManager::Instance();
  // With nothing to offer (no locked skin and no experience gift) the page
  // moves on rather than wait for a way out it may not show.
  if (const GiftData* gift = game->GiftController()->GetRandomLockedSkin())
    game->ClaimGiftPage()->Activate(*gift);
  else
    NextEvent();
}

void WinPage::NextEvent() {
  if (_hasLeft) return;
  GameManager* game = GameManager::Instance();
  if (!game) return;
  _hasLeft = true;
  if (Core::PrefsContainer::LootKey() < kKeysForChests)
    game->NextLevel(true);
  else
    game->ChangeGameState(GameState::Chests);
}

}  // namespace Tarnwick
