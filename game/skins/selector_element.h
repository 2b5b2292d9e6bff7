#pragma once
// One entry of the skin window's list: the gift's name and icon, a lock
// over it while it is not opened (the random-offer lock for random-unlock
// skins, a question mark for the others), and an outline that marks the
// equipped skin. Picking it goes through its toggle.
#include "game/economy/gift_data.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace Tarnwick {

class SkinSelectorWindow;

class SelectorElement : public Engine::Behaviour {
  TW_REFLECT(SelectorElement, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_name", _name);
    v("_icons", _icons);
    v("_toggle", _toggle);
    v("_outline", _outline);
    v("_selectedColor", _selectedColor);
    v("_rewardedBlock", _rewardedBlock);
    v("_rewardedButton", _rewardedButton);
    v("_closedParent", _closedParent);
    v("_randomSkinClosed", _randomSkinClosed);
    v("_questionClosed", _questionClosed);
  }

  // Shows `giftData` (entry `giftIndex` of its table) and wires the toggle
  // and the rewarded unlock to the window.
  virtual void Init(const Tarnwick::GiftData& giftData, int giftIndex, Engine::UI::ToggleGroup* toggleGroup,
                    SkinSelectorWindow* selectorWindow);
  // The lock and the outline, as the stored state now says.
  virtual void RefreshData();
  // Whether this element's skin is the equipped one.
  virtual bool Selected() const { return false; }

  const Tarnwick::GiftData* GiftData() const { return _giftData; }
  int GiftIndex() const { return _giftIndex; }
  Engine::UI::Toggle* Toggle() const { return _toggle.get(); }

 private:
  // Whether the stored selection of this gift's kind is this very entry.
  bool IsStoredSelection() const;
  void OnToggle(bool isOn);
  void UnlockByAdvertisement();

  Engine::Ref<Engine::UI::Text> _name;
  std::vector<Engine::Ref<Engine::UI::Image>> _icons;
  Engine::Ref<Engine::UI::Toggle> _toggle;
  Engine::Ref<Engine::UI::Image> _outline;
  Engine::Color _selectedColor{1.0f, 0.8f, 0.2f, 1.0f};
  Engine::Ref<Engine::GameObject> _rewardedBlock;
  Engine::Ref<Engine::UI::Button> _rewardedButton;
  Engine::Ref<Engine::GameObject> _closedParent;
  Engine::Ref<Engine::GameObject> _randomSkinClosed;
  Engine::Ref<Engine::GameObject> _questionClosed;
  int _giftIndex = 0;
  const Tarnwick::GiftData* _giftData = nullptr;
  Engine::Ref<SkinSelectorWindow> _window;
};

class BowSelectorElement : public SelectorElement {
  TW_REFLECT(BowSelectorElement, Tarnwick::SelectorElement)
 public:
  void Init(const Tarnwick::GiftData& giftData, int giftIndex, Engine::UI::ToggleGroup* toggleGroup,
            SkinSelectorWindow* selectorWindow) override;
  bool Selected() const override;
  Tarnwick::KillEffect KillEffect() const { return _killEffect; }

 private:
  Tarnwick::KillEffect _killEffect = Tarnwick::KillEffect::Default;
};

class HandSelectorElement : public SelectorElement {
  TW_REFLECT(HandSelectorElement, Tarnwick::SelectorElement)
 public:
  void Init(const Tarnwick::GiftData& giftData, int giftIndex, Engine::UI::ToggleGroup* toggleGroup,
            SkinSelectorWindow* selectorWindow) override;
  bool Selected() const override;
  Tarnwick::HandType HandType() const { return _handType; }

 private:
  Tarnwick::HandType _handType = Tarnwick::HandType::Default;
};

}  // namespace Tarnwick
