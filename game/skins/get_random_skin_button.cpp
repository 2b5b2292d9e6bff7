/*
 * Adds a drawn gift to the rewarded button: each enabling draws one, and the inherited OnRewarded
 * event leads to Unlock, which opens it, equips it and draws another.
 */
#include "game/skins/get_random_skin_button.h"

#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/ui/tap_to_start.h"

namespace Tarnwick {

void GetRandomSkinButton::Awake() {
  Engine::Ref<GetRandomSkinButton> self(this);
  OnRewarded.Subscribe([self] {
    if (self) self->Unlock();
  });
}

void GetRandomSkinButton::OnEnable() {
  // The base call already reaches this class's SetActiveLoading, so the video icon and background
  // are set here too.
  RewardButton::OnEnable();
  DrawOffer();
}

void GetRandomSkinButton::SetActiveLoading(bool isActive) {
  RewardButton::SetActiveLoading(isActive);
  if (_videoIcon) _videoIcon->SetActive(!isActive);
  if (_backgrounNoRewarded) _backgrounNoRewarded->SetActive(isActive, true);
}

void GetRandomSkinButton::DrawOffer() {
  const GameManager* game = GameManager::Instance();
  _gift = game ? game->GiftController()->GetRandomLockedSkin() : nullptr;
  if (_giftIcon) _giftIcon->SetSprite(_gift ? _gift->Icon.get() : nullptr);
}

void GetRandomSkinButton::Unlock() {
  const GiftData* gift = _gift;
  if (!gift) return;
  gift->SetOpen(ChangeCondition::ad_watch);
  gift->Equip();
  // Drawn after SetOpen, so the controller picks with this gift already opened.
  DrawOffer();
  if (GameManager* game = GameManager::Instance()) game->TapToStart()->RefreshPage();
}

}  // namespace Tarnwick
