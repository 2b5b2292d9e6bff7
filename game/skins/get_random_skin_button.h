#pragma once
// The start page's offer of a random locked skin for a rewarded
// advertisement: it shows the skin on offer, and once the advertisement has
// rewarded it opens and equips that skin and draws the next offer. With no
// locked skin of the wanted kind left the offer is experience.
#include "game/economy/gift_data.h"
#include "game/services/reward_button.h"
#include "game/ui/ui_fader.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"

namespace Tarnwick {

class GetRandomSkinButton : public RewardButton {
  TW_REFLECT(GetRandomSkinButton, Tarnwick::RewardButton)
 public:
  template <class V>
  void Reflect(V& v) {
    RewardButton::Reflect(v);
    v("_videoIcon", _videoIcon);
    v("_backgrounNoRewarded", _backgrounNoRewarded);
    v("_giftIcon", _giftIcon);
  }

  const GiftData* Gift() const { return _gift; }

  void Awake() override;
  // Each showing draws a new offer.
  void OnEnable() override;
  // While no advertisement is ready the video icon hides and the dimmed
  // background shows.
  void SetActiveLoading(bool isActive) override;

 private:
  void DrawOffer();
  void Unlock();

  Engine::Ref<Engine::GameObject> _videoIcon;
  Engine::Ref<Core::UI::UiFader> _backgrounNoRewarded;
  Engine::Ref<Engine::UI::Image> _giftIcon;
  const GiftData* _gift = nullptr;
};

}  // namespace Tarnwick
