/*
 * Switches the offer's parts and times the no-thanks button. The public choices take effect at
 * once and, while the block is disabled, are also remembered. OnEnable resets the block and then
 * replays them, so the reset cannot undo what the page chose. One sequence does the delayed
 * reveal; a new Show, a reset, disabling or destroying stops it.
 */
#include "game/services/rewarded_block.h"

namespace Tarnwick {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Rewire(const Engine::Ref<Engine::UI::Button>& button, AdvertisingManager::Callback onClick) {
  if (!button) return;
  // Clearing first lets Init run again for another showing without one tap running two callbacks.
  button->onClick.Clear();
  button->onClick.Subscribe(std::move(onClick));
}
}  // namespace

void RewardedBlock::Init(AdRewardType adRewardType, AdvertisingManager::Callback rewarded,
                         AdvertisingManager::Callback noThanks) {
  auto runNoThanks = [noThanks] {
    if (noThanks) noThanks();
  };
  Rewire(_noThanksButton, runNoThanks);
  Rewire(_alternativeButton, runNoThanks);
  Rewire(_rewardedButton, [adRewardType, rewarded] {
    // The manager is looked up at the tap, not when wired; with none, the tap does nothing.
    if (AdvertisingManager* ads = AdvertisingManager::Instance())
      ads->ShowRewarded(adRewardType, [rewarded] {
        if (rewarded) rewarded();
      });
  });
}

void RewardedBlock::EnableRewarded() {
  if (!_isEnabled) _pendingOffer = Offer::Rewarded;
  Apply(Offer::Rewarded);
}

void RewardedBlock::EnableAlternative() {
  if (!_isEnabled) _pendingOffer = Offer::Alternative;
  Apply(Offer::Alternative);
}

void RewardedBlock::DisableAll() {
  if (!_isEnabled) _pendingOffer = Offer::None;
  Apply(Offer::None);
}

void RewardedBlock::Show(bool isImmediate) {
  // The stored false still counts as a choice: it asks for the delayed reveal, while an empty
  // optional means Show was not called.
  if (!_isEnabled) _pendingShow = isImmediate;
  ApplyShow(isImmediate);
}

void RewardedBlock::Apply(Offer offer) {
  SetActive(_rewaededLoadedParent, offer == Offer::Rewarded);
  SetActive(_alternativeParent, offer == Offer::Alternative);
}

void RewardedBlock::ApplyShow(bool isImmediate) {
  _noThanksSequence.Kill();
  if (!_noThanksCanvasGroup) return;
  Engine::Ref<Engine::UI::CanvasGroup> group = _noThanksCanvasGroup;
  if (isImmediate) {
    group->SetInteractable(true);
    group->SetAlpha(1.0f);
    return;
  }
  const AdvertisingManager* ads = AdvertisingManager::Instance();
  _noThanksSequence = Tween::NewSequence();
  // The button becomes usable before it fades in: with a delay of 2 seconds it takes taps from 2.0
  // and is fully opaque at 2.3.
  _noThanksSequence.AppendInterval(ads ? ads->NoThanksDelay() : 0.0f)
      .AppendCallback([group] {
        if (group) group->SetInteractable(true);
      })
      .Append(Tween::To([group] { return group ? group->alpha() : 1.0f; },
                        [group](float alpha) {
                          if (group) group->SetAlpha(alpha);
                        },
                        1.0f, kNoThanksFadeSeconds)
                  .SetEase(Tween::Ease::InOutSine));
}

void RewardedBlock::Reset() {
  Apply(AdvertisingManager::IsRewardedReady() ? Offer::Rewarded : Offer::Alternative);
  if (_parentButtons) _parentButtons->SetInteractable(true);
  _noThanksSequence.Kill();
  if (_noThanksCanvasGroup) {
    _noThanksCanvasGroup->SetAlpha(0.0f);
    _noThanksCanvasGroup->SetInteractable(false);
  }
}

void RewardedBlock::OnEnable() {
  _isEnabled = true;
  // Must come before the replay, as it hides the no-thanks button and stops a reveal begun while
  // disabled; the delay then counts from here.
  Reset();
  if (_pendingOffer) Apply(*_pendingOffer);
  if (_pendingShow) ApplyShow(*_pendingShow);
  // Forgotten once applied, so the next enabling starts from the loaded state unless the page
  // chooses again.
  _pendingOffer.reset();
  _pendingShow.reset();
}

void RewardedBlock::OnDisable() {
  _isEnabled = false;
  _noThanksSequence.Kill();
}

void RewardedBlock::OnDestroy() { _noThanksSequence.Kill(); }

}  // namespace Tarnwick
