#pragma once
// The slide-up window of the start page in which the player browses the
// bows or the hands, sees which are locked and equips an opened one. Its
// list is built anew from the gift tables on every opening (the bow page)
// and every tab switch.
#include "game/skins/selector_element.h"
#include "game/skins/skins_button_group.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace Tarnwick {

enum class SkinPage { Bow = 0, Hand = 1 };
TW_ENUM(SkinPage, Bow, Hand)

class SkinSelectorWindow : public Engine::Behaviour {
  TW_REFLECT(SkinSelectorWindow, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_menuCanvasGroup", _menuCanvasGroup);
    v("_skinsButtonGroup", _skinsButtonGroup);
    v("_toggleGroup", _toggleGroup);
    v("_title", _title);
    v("_bowPageSelect", _bowPageSelect);
    v("_handPageSelect", _handPageSelect);
    v("_backgroundButton", _backgroundButton);
    v("_backgroundCanvasGroup", _backgroundCanvasGroup);
    v("_menu", _menu);
    v("_closeButton", _closeButton);
    v("_selectButton", _selectButton);
    v("_selectButtonText", _selectButtonText);
    v("_selectButtonImage", _selectButtonImage);
    v("_equipColor", _equipColor);
    v("_equippedColor", _equippedColor);
    v("_bowSelectorElementPrefab", _bowSelectorElementPrefab);
    v("_handSelectorElementPrefab", _handSelectorElementPrefab);
    v("_selectorsParent", _selectorsParent);
  }

  // Where the menu rests while the window is closed: below the screen.
  static constexpr float kHiddenMenuY = -1100;
  static constexpr float kBackgroundFadeTime = 0.3f;
  static constexpr float kMenuSlideTime = 0.4f;

  // Once, by the start page: the buttons, and the window closed.
  void Init();
  // Opens the window on the bow page with nothing picked, or closes it.
  void SetShow(bool isShow);
  // An element was picked (null: nothing is picked).
  void SelectedElement(SelectorElement* selectorElement);
  // Equips the picked element's skin; nothing without a pick.
  void EquipSelected();
  // Every element of the shown page reads the stored state again.
  void RefreshSelectedPage();

  SkinPage LastPage() const { return _lastPage; }
  const std::vector<Engine::Ref<SelectorElement>>& Elements() const { return _selectorElements; }
  Engine::UI::ToggleGroup* ToggleGroup() const { return _toggleGroup.get(); }

  void OnDestroy() override;

 private:
  void SelectPage(SkinPage skinPage);
  void UpdateEquipButton(bool isNewEquip);
  void PickNothing();

  Engine::Ref<Engine::UI::CanvasGroup> _menuCanvasGroup;
  Engine::Ref<SkinsButtonGroup> _skinsButtonGroup;
  Engine::Ref<Engine::UI::ToggleGroup> _toggleGroup;
  Engine::Ref<Engine::UI::Text> _title;
  Engine::Ref<Engine::UI::Button> _bowPageSelect;
  Engine::Ref<Engine::UI::Button> _handPageSelect;
  Engine::Ref<Engine::UI::Button> _backgroundButton;
  Engine::Ref<Engine::UI::CanvasGroup> _backgroundCanvasGroup;
  Engine::Ref<Engine::UI::RectTransform> _menu;
  Engine::Ref<Engine::UI::Button> _closeButton;
  Engine::Ref<Engine::UI::Button> _selectButton;
  Engine::Ref<Engine::UI::Text> _selectButtonText;
  Engine::Ref<Engine::UI::Image> _selectButtonImage;
  Engine::Color _equipColor{0.2f, 0.75f, 0.3f, 1.0f};
  Engine::Color _equippedColor{0.5f, 0.5f, 0.5f, 1.0f};
  Engine::Ref<BowSelectorElement> _bowSelectorElementPrefab;
  Engine::Ref<HandSelectorElement> _handSelectorElementPrefab;
  Engine::Ref<Engine::Transform> _selectorsParent;

  std::vector<Engine::Ref<SelectorElement>> _selectorElements;
  Engine::Ref<SelectorElement> _selectedSelector;
  SkinPage _lastPage = SkinPage::Bow;
  Tween::Handle _backgroundFade;
  Tween::Handle _menuSlide;
};

}  // namespace Tarnwick
