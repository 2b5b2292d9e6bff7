/*
 * Runs the page that offers one gift and hands it over. Activate prepares the look for the gift's
 * kind, wires the rewarded block and starts the tweens; a watched advertisement leads to Claim,
 * which opens the gift and stores a skin's index, while declining raises OnClaim directly. The
 * page does not hide itself: OnClaim tells its subscribers that it is done. _oppeningGiftData
 * carries the gift from Activate to Claim, so Activate has to come first. The tween handles are
 * shared so that hiding, destroying or reactivating the page can stop whatever still runs.
 */
#include "game/economy/claim_gift_page.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/services/analytics_manager.h"
#include "game/ui/ui_tweens.h"
#include "platform/engine/log.h"

#include <string>

namespace Tarnwick {

namespace {
void SetScale(const Engine::Component* part, float scale) {
  if (part) part->transform()->SetLocalScale(Engine::Vector3::one() * scale);
}

// A missing part gives an empty Ref instead of a dereferenced null.
Engine::Ref<Engine::Transform> TransformOf(const Engine::Component* part) {
  return Engine::Ref<Engine::Transform>(part ? part->transform() : nullptr);
}
}  // namespace

// --- the experience box ----------------------------------------------------------

void GiftXpBox::OnEnable() {
  if (!_animator) return;
  // A trigger still pending from an earlier showing would open the box again as soon as it
  // appeared.
  _animator->ResetTrigger("Open");
  _animator->Play("Idle", -1, 0);
}

void GiftXpBox::Open(int xp) {
  if (_animator) _animator->SetTrigger("Open");
  if (_xpCount) _xpCount->SetText("+" + std::to_string(xp));
}

// --- the page ------------------------------------------------------------------------

void ClaimGiftPage::Awake() {
  Engine::Ref<ClaimGiftPage> self(this);
  if (_claimButton)
    _claimButton->onClick.Subscribe([self] {
      // Claim has already opened the skin and stored it before this button is shown, so a press
      // only has to report that the page is done.
      if (self) self->OnClaim.Invoke();
    });
}

void ClaimGiftPage::OnDisable() { KillTweens(); }

void ClaimGiftPage::OnDestroy() { KillTweens(); }

// Also runs on the first Activate, when no tween has been started yet. Killing the close timer
// keeps a hidden page from raising OnClaim late.
void ClaimGiftPage::KillTweens() {
  _rotatiorAnimation.Kill();
  _appearance.Kill();
  _closeAfterXp.Kill();
}

void ClaimGiftPage::Activate(const GiftData& giftData) {
  KillTweens();
  RestartRotation();
  Engine::Ref<ClaimGiftPage> self(this);
  if (_rewardedBlock) {
    _rewardedBlock->gameObject()->SetActive(true);
    // The first callback grants the gift and leaves the page up; the second grants nothing and
    // ends the page.
    _rewardedBlock->Init(
        giftData.AdRewardType,
        [self] {
          if (self) self->Claim();
        },
        [self] {
          if (self) self->OnClaim.Invoke();
        });
  }
  AnalyticsManager::AnalyticsSendAdOfferId(giftData.AdRewardType);
  if (_parentClaimButton) _parentClaimButton->SetActive(false);
  if (_xpBox) _xpBox->gameObject()->SetActive(false);
  _skinWeaponSelector.DisableAll();
  _skinHandSelector.DisableAll();
  // The address is kept, not a copy, and GiftController later finds the index by that address, so
  // giftData has to be the table's own element.
  _oppeningGiftData = &giftData;
  if (const auto* bow = dynamic_cast<const BowWithEffectData*>(&giftData))
    _skinWeaponSelector.SelectSkin(bow->KillEffect);
  else if (const auto* hand = dynamic_cast<const HandGiftData*>(&giftData))
    _skinHandSelector.SelectSkin(hand->HandType);
  else if (_xpBox)
    _xpBox->gameObject()->SetActive(true);
  gameObject()->SetActive(true);
  if (_giftNameText) _giftNameText->SetText(giftData.UpperName());
  PlayAppearance();
}

// The title, the name and the preview grow in one after another, then the
// buttons fade in; the no-thanks button follows after the usual delay.
void ClaimGiftPage::PlayAppearance() {
  // Everything starts at zero because each appended step waits for its turn; a part left out here
  // would stand at full size until then.
  SetScale(_titleText.get(), 0);
  SetScale(_giftNameText.get(), 0);
  if (_giftVisualParent) _giftVisualParent->SetLocalScale(Engine::Vector3::zero());
  if (_parentDownGroup) _parentDownGroup->SetAlpha(0);
  Engine::Ref<ClaimGiftPage> self(this);
  // The steps run back to back: the title until 0.5 s, the name until 1.0 s, the preview until
  // 1.75 s, the lower group until 2.25 s, and then the callback.
  _appearance = Tween::NewSequence()
                    .Append(UiTweens::ScaleTo(TransformOf(_titleText.get()), 1, kTitleScaleTime)
                                .SetEase(Tween::Ease::OutBack))
                    .Append(UiTweens::ScaleTo(TransformOf(_giftNameText.get()), 1, kNameScaleTime)
                                .SetEase(Tween::Ease::OutBack))
                    .Append(UiTweens::ScaleTo(_giftVisualParent, 1, kPreviewScaleTime).SetEase(Tween::Ease::OutBack))
                    .Append(UiTweens::AlphaTo(_parentDownGroup, 1, kDownGroupFadeTime).SetEase(Tween::Ease::OutBack))
                    .AppendCallback([self] {
                      if (self && self->_rewardedBlock) self->_rewardedBlock->Show(false);
                    });
}

void ClaimGiftPage::Claim() {
  const GiftData* gift = _oppeningGiftData;
  if (!gift) return;
  gift->SetOpen(ChangeCondition::ad_watch);
  const GameManager* game = GameManager::Instance();
  const GiftController* gifts = game ? game->GiftController() : nullptr;
  const auto* bow = dynamic_cast<const BowWithEffectData*>(gift);
  const auto* hand = dynamic_cast<const HandGiftData*>(gift);
  // A claimed skin is only stored as selected: the character wears it from
  // its next rebuild, when the page has gone.
  if (gifts && bow) Core::PrefsContainer::SetSelectedBowIndex(gifts->GetBowDataIndex(*bow));
  if (gifts && hand) Core::PrefsContainer::SetSelectedHandIndex(gifts->GetHandDataIndex(*hand));
  // A gift that is neither a bow nor hands takes the experience path, the same split that Activate
  // makes for the box.
  const bool isXp = !bow && !hand;
  if (isXp) {
    StopRotation();
    if (_xpBox) {
      const auto* xpGift = dynamic_cast<const XpGiftData*>(gift);
      _xpBox->Open(xpGift ? xpGift->Xp : 0);
    }
    Engine::Ref<ClaimGiftPage> self(this);
    _closeAfterXp = Tween::DelayedCall(kXpClaimCloseDelay, [self] {
      if (self) self->OnClaim.Invoke();
    });
  }
  if (_rewardedBlock) _rewardedBlock->gameObject()->SetActive(false);
  // A skin waits for a press of the claim button; experience leaves by the timer above, so its
  // button stays hidden.
  if (_parentClaimButton) _parentClaimButton->SetActive(!isXp);
}

void ClaimGiftPage::RestartRotation() {
  StopRotation();
  if (!_giftVisualParent) return;
  Engine::Ref<Engine::Transform> preview = _giftVisualParent;
  // The swing starts at -12 degrees, reaches 12 after 1.5 s and is back after 3 s, one full
  // period.
  preview->SetLocalEulerAngles({0, 0, -kPreviewSwingDegrees});
  _rotatiorAnimation =
      Tween::ToValue(-kPreviewSwingDegrees, kPreviewSwingDegrees, kPreviewSwingPeriod / 2,
                     [preview](float angle) {
                       if (preview) preview->SetLocalEulerAngles({0, 0, angle});
                     })
          .SetEase(Tween::Ease::InOutSine)
          .SetLoops(-1, Tween::LoopType::Yoyo);
}

void ClaimGiftPage::StopRotation() {
  // Killing the tween alone would leave the preview tilted at the angle it had reached.
  _rotatiorAnimation.Kill();
  if (_giftVisualParent) _giftVisualParent->SetLocalEulerAngles(Engine::Vector3::zero());
}

}  // namespace Tarnwick
