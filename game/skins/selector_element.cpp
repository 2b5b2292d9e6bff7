/*
 * Ties one entry of the skin list to its gift and to the window that owns the pick. Init stores
 * the gift, index and window that RefreshData and the callbacks read later, so it has to run
 * first. From then on the toggle reports picks to the window, while the rewarded button opens the
 * gift and equips it in one go. The bow and hand variants add the value that Selected compares
 * with the equipped gift.
 */
#include "game/skins/selector_element.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/services/advertising_manager.h"
#include "game/skins/skin_selector_window.h"


namespace Tarnwick {

namespace {
const GiftController& Gifts() { return *GameManager::Instance()->GiftController(); }
}  // namespace

void SelectorElement::Init(const Tarnwick::GiftData& giftData, int giftIndex, Engine::UI::ToggleGroup* toggleGroup,
                           SkinSelectorWindow* selectorWindow) {
  _giftIndex = giftIndex;
  _giftData = &giftData;
  _window.Reset(selectorWindow);
  if (_name) _name->SetText(giftData.UpperName());
  for (const auto& icon : _icons)
    if (icon) icon->SetSprite(giftData.Icon.get());
  Engine::Ref<SelectorElement> self(this);
  if (_toggle) {
    _toggle->SetIsOnWithoutNotify(false);
    _toggle->SetGroup(toggleGroup);
    // The toggle is switched off silently before this, so setting up an entry reports no pick; the
    // Ref is tested because the element can be destroyed before its toggle falls silent.
    _toggle->onValueChanged.Subscribe([self](bool isOn) {
      if (self) self->OnToggle(isOn);
    });
  }
  if (_rewardedButton) {
    _rewardedButton->onClick.Clear();
    _rewardedButton->onClick.Subscribe([self] {
      if (self) self->UnlockByAdvertisement();
    });
  }
}

bool SelectorElement::IsStoredSelection() const {
  // The gift's runtime type decides which stored index counts, so bow 2 is never mistaken for hand
  // 2.
  const bool isBow = dynamic_cast<const BowWithEffectData*>(_giftData) != nullptr;
  return _giftIndex == (isBow ? Core::PrefsContainer::SelectedBowIndex() : Core::PrefsContainer::SelectedHandIndex());
}

// Picking the equipped skin picks nothing; switching off leaves the pick to
// the toggle that is on, if any.
void SelectorElement::OnToggle(bool isOn) {
  if (!_window) return;
  Engine::UI::ToggleGroup* group = _toggle ? _toggle->group() : nullptr;
  if (isOn) {
    if (IsStoredSelection()) {
      if (group) group->SetAllTogglesOff();
      return;
    }
    _window->SelectedElement(this);
    return;
  }
  // When the pick moves between entries, the old toggle's "off" may arrive with the new one
  // already on; clearing the pick then would lose the new one.
  if (group && group->AnyTogglesOn()) return;
  _window->SelectedElement(nullptr);
}

void SelectorElement::UnlockByAdvertisement() {
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads || !_giftData) return;
  Engine::Ref<SelectorElement> self(this);
  ads->ShowRewarded(_giftData->AdRewardType, [self] {
    // The list may have been rebuilt while the advertisement ran. The order below matters: the
    // gift is opened first so the refresh in EquipSelected drops its lock, and it is picked before
    // EquipSelected, which does nothing without a pick.
    if (!self || !self->_giftData || !self->_window) return;
    self->_giftData->SetOpen(ChangeCondition::ad_watch);
    self->_window->SelectedElement(self.get());
    self->_window->EquipSelected();
  });
}

void SelectorElement::RefreshData() {
  // An entry without a gift counts as locked and gets the question mark.
  const bool isOpened = _giftData && _giftData->IsOpened();
  if (_closedParent) _closedParent->SetActive(!isOpened);
  if (!isOpened) {
    const bool isRandom = _giftData && _giftData->UnlockType == UnlockGiftType::RandomUnlock;
    if (_randomSkinClosed) _randomSkinClosed->SetActive(isRandom);
    if (_questionClosed) _questionClosed->SetActive(!isRandom);
  }
  if (_rewardedBlock) _rewardedBlock->SetActive(false);
  // A locked skin cannot be picked: its lock covers it and its toggle is off.
  if (_toggle) _toggle->SetInteractable(isOpened);
  if (_outline) _outline->SetColor(Selected() ? _selectedColor : Engine::Color::white());
}

void BowSelectorElement::Init(const Tarnwick::GiftData& giftData, int giftIndex, Engine::UI::ToggleGroup* toggleGroup,
                              SkinSelectorWindow* selectorWindow) {
  SelectorElement::Init(giftData, giftIndex, toggleGroup, selectorWindow);
  if (const auto* bow = dynamic_cast<const BowWithEffectData*>(&giftData)) _killEffect = bow->KillEffect;
}

bool BowSelectorElement::Selected() const {
  const BowWithEffectData* equipped = Gifts().SelectedBowEffectData();
  // Compares the effect, not the table index that IsStoredSelection uses.
  return equipped && equipped->KillEffect == _killEffect;
}

void HandSelectorElement::Init(const Tarnwick::GiftData& giftData, int giftIndex, Engine::UI::ToggleGroup* toggleGroup,
                               SkinSelectorWindow* selectorWindow) {
  SelectorElement::Init(giftData, giftIndex, toggleGroup, selectorWindow);
  if (const auto* hand = dynamic_cast<const HandGiftData*>(&giftData)) _handType = hand->HandType;
}

bool HandSelectorElement::Selected() const {
  const HandGiftData* equipped = Gifts().SelectedHandGiftData();
  return equipped && equipped->HandType == _handType;
}

}  // namespace Tarnwick
