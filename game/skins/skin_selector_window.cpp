/*
 * Runs the skin window: its tabs, the list of entries, the pick and the equip button. SelectPage
 * rebuilds the entries from a gift table, each entry reports its pick through SelectedElement, and
 * EquipSelected stores the picked index and refreshes the page. SetShow slides the menu and fades
 * the background in either direction. The window's object stays active until the closing slide
 * ends.
 */
#include "game/skins/skin_selector_window.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/world.h"
#include "platform/ui/text_table.h"

namespace Tarnwick {

namespace {
// Keys of the text table.
constexpr const char* kBowTitle = "ChooseBow";
constexpr const char* kHandTitle = "ChooseHands";
constexpr const char* kEquipText = "Equip";
constexpr const char* kEquippedText = "Equipped";

void Bind(const Engine::Ref<Engine::UI::Button>& button, std::function<void()> action) {
  if (button) button->onClick.Subscribe(std::move(action));
}
}  // namespace

void SkinSelectorWindow::Init() {
  Engine::Ref<SkinSelectorWindow> self(this);
  Bind(_bowPageSelect, [self] {
    // SelectButton returns false for a tab that is already selected, which keeps a repeated press
    // from rebuilding the page and losing the pick.
    if (self && self->_skinsButtonGroup->SelectButton(self->_bowPageSelect.get())) self->SelectPage(SkinPage::Bow);
  });
  Bind(_handPageSelect, [self] {
    if (self && self->_skinsButtonGroup->SelectButton(self->_handPageSelect.get())) self->SelectPage(SkinPage::Hand);
  });
  auto close = [self] {
    if (self) self->SetShow(false);
  };
  Bind(_backgroundButton, close);
  Bind(_closeButton, close);
  Bind(_selectButton, [self] {
    if (self) self->EquipSelected();
  });
  // The same state in which a finished closing slide leaves the window, so the first opening
  // animates from there.
  if (_backgroundCanvasGroup) _backgroundCanvasGroup->SetAlpha(0);
  if (_menu) _menu->SetAnchoredPosition({0, kHiddenMenuY});
  gameObject()->SetActive(false);
}

void SkinSelectorWindow::OnDestroy() {
  _backgroundFade.Kill();
  _menuSlide.Kill();
}

void SkinSelectorWindow::SetShow(bool isShow) {
  // The menu takes no input while it slides; the slide's completion turns it back on in both
  // directions.
  if (_menuCanvasGroup) _menuCanvasGroup->SetInteractable(false);
  if (isShow) {
    // The result is ignored on purpose: the bow tab may still be selected from the last opening,
    // and the page has to be rebuilt anyway.
    if (_skinsButtonGroup) _skinsButtonGroup->SelectButton(_bowPageSelect.get());
    SelectPage(SkinPage::Bow);
    gameObject()->SetActive(true);
    RefreshSelectedPage();
    PickNothing();
  }
  // Old tweens must stop before new ones write the same alpha and position. The new ones read the
  // current values, so reopening at alpha 0.4 fades from 0.4 to 1 without a jump.
  _backgroundFade.Kill();
  _menuSlide.Kill();
  Engine::Ref<Engine::UI::CanvasGroup> background = _backgroundCanvasGroup;
  _backgroundFade = Tween::To([background] { return background ? background->alpha() : 0.0f; },
                              [background](float a) {
                                if (background) background->SetAlpha(a);
                              },
                              isShow ? 1.0f : 0.0f, kBackgroundFadeTime);
  Engine::Ref<Engine::UI::RectTransform> menu = _menu;
  Engine::Ref<SkinSelectorWindow> self(this);
  _menuSlide = Tween::To([menu] { return menu ? menu->anchoredPosition() : Engine::Vector2{}; },
                         [menu](Engine::Vector2 p) {
                           if (menu) menu->SetAnchoredPosition(p);
                         },
                         Engine::Vector2{0, isShow ? 0.0f : kHiddenMenuY}, kMenuSlideTime)
                   .SetEase(isShow ? Tween::Ease::OutBack : Tween::Ease::InBack)
                   .OnComplete([self, isShow] {
                     if (!self) return;
                     if (!isShow) self->gameObject()->SetActive(false);
                     if (self->_menuCanvasGroup) self->_menuCanvasGroup->SetInteractable(true);
                   });
}

void SkinSelectorWindow::SelectPage(SkinPage skinPage) {
  _lastPage = skinPage;
  if (_title) _title->SetText(Engine::Texts::Get(skinPage == SkinPage::Bow ? kBowTitle : kHandTitle));
  for (const auto& element : _selectorElements)
    if (element) {
      // Hides the old entry at once, whenever the destruction itself takes effect.
      element->gameObject()->SetActive(false);
      Engine::World::Get().Destroy(element->gameObject());
    }
  _selectorElements.clear();
  // The pick belonged to the list just dropped, so it goes too and the button falls back to its
  // equipped look.
  _selectedSelector.Reset();
  UpdateEquipButton(false);
  const GiftController* gifts = GameManager::Instance()->GiftController();
  auto add = [this](SelectorElement* element, const GiftData& gift, int index) {
    if (!element) return;
    _selectorElements.emplace_back(element);
    // Init comes before RefreshData, which reads the gift that Init stores. The index is the
    // gift's place in its own table: the third bow gets 2, and EquipSelected later stores that 2.
    element->Init(gift, index, _toggleGroup.get(), this);
    element->RefreshData();
  };
  Engine::World& world = Engine::World::Get();
  if (skinPage == SkinPage::Bow) {
    const auto& bows = gifts->BowWithEffectDatas();
    for (size_t i = 0; i < bows.size(); ++i)
      add(world.Instantiate(_bowSelectorElementPrefab.get(), _selectorsParent.get()), bows[i], int(i));
  } else {
    const auto& hands = gifts->HandGiftDatas();
    for (size_t i = 0; i < hands.size(); ++i)
      add(world.Instantiate(_handSelectorElementPrefab.get(), _selectorsParent.get()), hands[i], int(i));
  }
}

void SkinSelectorWindow::UpdateEquipButton(bool isNewEquip) {
  if (_selectButtonText) _selectButtonText->SetText(Engine::Texts::Get(isNewEquip ? kEquipText : kEquippedText));
  if (_selectButtonImage) _selectButtonImage->SetColor(isNewEquip ? _equipColor : _equippedColor);
}

void SkinSelectorWindow::SelectedElement(SelectorElement* selectorElement) {
  _selectedSelector.Reset(selectorElement);
  // No pick and a pick that is already equipped both give the equipped look; only a different skin
  // offers to equip.
  UpdateEquipButton(selectorElement && !selectorElement->Selected());
}

void SkinSelectorWindow::EquipSelected() {
  SelectorElement* picked = _selectedSelector.get();
  if (!picked) return;
  // The element's class, not the open page, decides which index is written. It is stored before
  // UpdateSkins, which is not told of the new choice.
  if (dynamic_cast<BowSelectorElement*>(picked))
    Core::PrefsContainer::SetSelectedBowIndex(picked->GiftIndex());
  else
    Core::PrefsContainer::SetSelectedHandIndex(picked->GiftIndex());
  GameManager::Instance()->MainCharacter()->UpdateSkins();
  PickNothing();
  RefreshSelectedPage();
  // Reported again after the refresh, so the button now compares the pick with the new equipped
  // skin and turns to its equipped look.
  SelectedElement(picked);
}

void SkinSelectorWindow::RefreshSelectedPage() {
  for (const auto& element : _selectorElements)
    if (element) element->RefreshData();
}

// Every toggle off, so nothing stays picked; the pick is kept for the caller.
void SkinSelectorWindow::PickNothing() {
  if (_toggleGroup) _toggleGroup->SetAllTogglesOff(false);
}

}  // namespace Tarnwick
