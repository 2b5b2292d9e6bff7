/*
 * Runs the chests page, from the tap that spends a key to the reward and the buttons offered next.
 * Init wires the listeners once; each OnEnable then resets the chests, staggers their entrance and
 * picks the best reward. A tap goes through TryOpen to the page's GetReward, then to Open, which
 * pays and raises OnOpened; that leads back to OpenedChest, which counts the chest and chooses the
 * buttons. GetReward relies on this order, because it expects the chest being opened not to be
 * counted yet.
 */
#include "game/economy/chests_page.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/economy/loot_keys.h"
#include "game/economy/loot_keys_manager.h"
#include "game/flow/game_manager.h"
#include "game/services/advertising_manager.h"
#include "game/ui/ui_tweens.h"
#include "platform/engine/random.h"

#include <string>

namespace Tarnwick {

namespace {
void SetShown(Engine::GameObject* part, bool shown) {
  if (part) part->SetActive(shown);
}


}  // namespace

// --- the reward panel ---------------------------------------------------------------

void ChestRewardPanel::Set(const RewardedGiftData& data) {
  if (_isUseBestRewardParticle && data.IsBestReward && _bestRewardParticle) _bestRewardParticle->Play();
  const bool isXp = data.ChestRewardType == RewardedGiftType::Xp;
  SetShown(_xpRewardParent.get(), isXp);
  // Whatever is not experience takes the skin look; without a gift the icon keeps the sprite it
  // had.
  SetShown(_skinRewardParent.get(), !isXp);
  if (isXp) {
    if (_xpCountText) _xpCountText->SetText(std::to_string(data.Xp));
    if (_xpIcon) _xpIcon->SetSprite(data.SpriteXp.get());
  } else if (_skinIcon && data.Gift) {
    _skinIcon->SetSprite(data.Gift->Icon.get());
  }
}

void ChestRewardPanel::Clear() {
  SetShown(_xpRewardParent.get(), false);
  SetShown(_skinRewardParent.get(), false);
}

// --- a chest ---------------------------------------------------------------------

void ChestUiElement::Init() {
  // Show, Open and ResetAllTriggers go through this controller without a check, so Init must come
  // before them.
  _animatorController = std::make_unique<AnimatorController>(_animator.get());
  _animatorController->AddController<ChestAnimationTrigger>(AnimatorParamType::Trigger);
  Engine::Ref<ChestUiElement> self(this);
  if (_openButton)
    _openButton->onClick.Subscribe([self] {
      if (self) self->TryOpen();
    });
}

void ChestUiElement::OnDestroy() { KillTweens(); }

// Stops the kept scale tween and whatever else runs on the transform, so that a scale set next is
// not overwritten by an older tween.
void ChestUiElement::KillTweens() {
  _scaleTween.Kill();
  Tween::Kill(transform());
}

void ChestUiElement::ResetChest() {
  KillTweens();
  _isOpened = false;
  if (_openButton) _openButton->SetInteractable(true);
  if (_animator) _animator->Play(Engine::EnumName(ChestAnimationTrigger::Void), -1, 0);
  SetShown(_closedLook.get(), true);
  SetShown(_openedLook.get(), false);
  if (_chestRewardPanel) _chestRewardPanel->Clear();
  // At zero scale the chest stays out of sight until the page's delayed call reaches Show.
  transform()->SetLocalScale(Engine::Vector3::zero());
}

void ChestUiElement::Show() {
  // An opened chest must not be shrunk to zero and popped up again by a late call.
  if (_isOpened) return;
  _animatorController->ResetAllTriggers<ChestAnimationTrigger>();
  _animatorController->SetTrigger(ChestAnimationTrigger::Show);
  KillTweens();
  transform()->SetLocalScale(Engine::Vector3::zero());
  _scaleTween = UiTweens::ScaleTo(Engine::Ref<Engine::Transform>(transform()), 1, kShowDuration)
                    .SetEase(Tween::Ease::OutBack)
                    .SetUpdate(true);
}

void ChestUiElement::TryOpen() {
  // The key check comes before GetReward, so a refused tap takes nothing from the page's bag of
  // rewards.
  if (_isOpened || Core::PrefsContainer::LootKey() <= 0) return;
  Open(GameManager::Instance()->ChestsPage()->GetReward());
}

void ChestUiElement::Open(const RewardedGiftData& reward) {
  _animatorController->SetTrigger(ChestAnimationTrigger::Open);
  // The key goes before OnOpened is raised, so OpenedChest reads the count without it and can tell
  // when the last one is spent.
  GameManager::Instance()->LootKeysManager()->RemoveKey(1);
  if (_openParticle) {
    if (_centerPlayOpenParticle) {
      Engine::Vector3 at = _openParticle->transform()->position();
      // Only the height comes from the centre; the particle keeps its own x and z.
      at.y = _centerPlayOpenParticle->position().y;
      _openParticle->transform()->SetPosition(at);
    }
    _openParticle->Play();
  }
  _isOpened = true;
  if (_openButton) _openButton->SetInteractable(false);
  SetShown(_closedLook.get(), false);
  SetShown(_openedLook.get(), true);
  // A short pop as the lid goes; the chest is whole before it.
  KillTweens();
  transform()->SetLocalScale(Engine::Vector3::one());
  // The two yoyo loops go from 1 up to 1.15 and back, so the chest ends at its whole size.
  _scaleTween = UiTweens::ScaleTo(Engine::Ref<Engine::Transform>(transform()), kOpenPunch, kOpenPunchDuration)
                    .SetLoops(2, Tween::LoopType::Yoyo)
                    .SetUpdate(true);
  if (_chestRewardPanel) _chestRewardPanel->Set(reward);
  reward.ClaimReward(ChangeCondition::chest);
  OnOpened.Invoke();
}

// --- the page ------------------------------------------------------------------------

void ChestsPage::Init() {
  if (_isInited) return;
  _isInited = true;
  _rewardedFader = Core::UI::UiFader::Of(_rewardedButton.get());
  _noThanksFader = Core::UI::UiFader::Of(_noThanksButton.get());
  _continueFader = Core::UI::UiFader::Of(_continueButton.get());
  Engine::Ref<ChestsPage> self(this);
  if (_content)
    for (int i = 0; i < _content->childCount(); ++i)
      if (auto* chest = _content->GetChild(i)->gameObject()->GetComponent<ChestUiElement>()) {
        chest->Init();
        _chestUiElements.emplace_back(chest);
        chest->OnOpened.Subscribe([self] {
          if (self) self->OpenedChest();
        });
      }
  // One handle for each chest found, which lets OnEnable use the same index for both lists.
  _showTweens.resize(_chestUiElements.size());
  if (_lootKeys) _lootKeys->Init();
  if (_rewardedButton)
    _rewardedButton->OnRewarded.Subscribe([self] {
      if (self) self->AddKeysByReward();
    });
  for (const auto& button : {_noThanksButton, _continueButton})
    if (button)
      button->onClick.Subscribe([self] {
        if (self) self->Continue();
      });
  // If the page was already active, its earlier OnEnable returned at the _isInited check, so the
  // opening is run here.
  if (gameObject()->activeInHierarchy()) OnEnable();
}

void ChestsPage::OnEnable() {
  if (!_isInited) return;
  _openedChests = 0;
  for (size_t i = 0; i < _chestUiElements.size(); ++i) {
    const Engine::Ref<ChestUiElement>& chest = _chestUiElements[i];
    if (!chest) continue;
    chest->ResetChest();
    _showTweens[i].Kill();
    // With the default delay of 0.1 the first chest appears after 0 seconds, the third after 0.2
    // and the ninth after 0.8.
    _showTweens[i] = Tween::DelayedCall(_showElementsDelay * float(i), [chest] {
                       if (chest) chest->Show();
                     }).SetUpdate(true);
  }
  // Chosen once for each opening and kept, so the panel and the last chest show the same reward.
  _bestReward = GetBestReward();
  if (_bestRewardPanel) _bestRewardPanel->Set(_bestReward);
  ShowButton(_rewardedFader, false, true);
  ShowButton(_noThanksFader, false, true);
  ShowButton(_continueFader, false, true);
}

void ChestsPage::OnDisable() {
  if (!_isInited) return;
  ShowButton(_rewardedFader, false, true);
  CancelNoThanks();
  for (Tween::Handle& show : _showTweens) show.Kill();
  // The grants start over when the page closes, while the count of opened chests is reset in
  // OnEnable.
  _rewardState = 0;
}

void ChestsPage::OnDestroy() {
  CancelNoThanks();
  for (Tween::Handle& show : _showTweens) show.Kill();
}

RewardedGiftData ChestsPage::GetBestReward() const {
  return GameManager::Instance()->GiftController()->GetBestReward(_alternativeBestReward);
}

RewardedGiftData ChestsPage::GetReward() {
  // With nine chests and eight counted, 9 == 8 + 1 holds and the ninth pays the best reward.
  if (int(_chestUiElements.size()) == _openedChests + 1) return _bestReward;
  if (_rewards.empty()) return _alternativeBestReward;
  // The bag is refilled only when empty and is not reset by OnEnable, so a half-used bag carries
  // over to the next visit.
  if (_tempRewards.empty()) _tempRewards = _rewards;
  const int index = Engine::Random::Range(0, int(_tempRewards.size()));
  RewardedGiftData reward = _tempRewards[size_t(index)];
  _tempRewards.erase(_tempRewards.begin() + index);
  return reward;
}

void ChestsPage::OpenedChest() {
  ++_openedChests;
  if (Core::PrefsContainer::LootKey() != 0) return;
  // Every chest open with keys left over cannot happen with the default
  // grants and nine chests; with fewer chests the way on is offered then too.
  if (_rewardState >= int(_addKeysByRewardState.size()) || _openedChests >= int(_chestUiElements.size())) {
    ShowButton(_continueFader, true, false);
    return;
  }
  ShowButton(_rewardedFader, true, false);
  // Drops a delayed call still pending before a new one is made, so the button cannot appear from
  // an older offer.
  CancelNoThanks();
  Engine::Ref<ChestsPage> self(this);
  _delayNotThanksTween = Tween::DelayedCall(AdvertisingManager::CurrentNoThanksDelay(), [self] {
                           if (self) self->ShowButton(self->_noThanksFader, true, false);
                         }).SetUpdate(true);
  // With grants {3, 2, 1}, state 0 shows "+3" and state 2 shows "+1"; state 3 has already left by
  // the branch above.
  if (_rewardedKeysCountText)
    _rewardedKeysCountText->SetText("+" + std::to_string(_addKeysByRewardState[size_t(_rewardState)]));
}

void ChestsPage::AddKeysByReward() {
  if (_rewardState >= int(_addKeysByRewardState.size())) return;
  GameManager::Instance()->LootKeysManager()->AddKey(_addKeysByRewardState[size_t(_rewardState)]);
  // Moves on only after the grant was read, so the keys added match the number the button showed.
  ++_rewardState;
  ShowButton(_rewardedFader, false, true);
  CancelNoThanks();
  ShowButton(_noThanksFader, false, true);
}

void ChestsPage::Continue() { GameManager::Instance()->NextLevel(false); }

void ChestsPage::CancelNoThanks() { _delayNotThanksTween.Kill(); }

void ChestsPage::ShowButton(const Engine::Ref<Core::UI::UiFader>& fader, bool shown, bool isInst) {
  if (fader) fader->SetActive(shown, isInst);
}

}  // namespace Tarnwick
