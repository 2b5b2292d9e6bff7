#pragma once
// The skin window's tabs (bows, hands): the selected tab's button is not
// interactable and takes the selected colour and height.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"

#include <string>
#include <vector>

namespace Tarnwick {

struct SkinButtonGroupData {
  std::string Name;
  Engine::Ref<Engine::UI::Button> Button;
  Engine::Ref<Engine::UI::Image> Backgroun;
  Engine::Ref<Engine::UI::LayoutElement> LayoutElement;

  template <class V>
  void Reflect(V& v) {
    v("Name", Name);
    v("Button", Button);
    v("Backgroun", Backgroun);
    v("LayoutElement", LayoutElement);
  }
};

class SkinsButtonGroup : public Engine::Behaviour {
  TW_REFLECT(SkinsButtonGroup, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_skinButtonGroupDatas", _skinButtonGroupDatas);
    v("_selectedColor", _selectedColor);
    v("_unselectedColor", _unselectedColor);
    v("_selectedHeight", _selectedHeight);
    v("_unselectedHeight", _unselectedHeight);
  }

  // Makes the tab of `button` the selected one; false when it already is.
  bool SelectButton(const Engine::UI::Button* button);

 private:
  std::vector<SkinButtonGroupData> _skinButtonGroupDatas;
  Engine::Color _selectedColor = Engine::Color::white();
  Engine::Color _unselectedColor = Engine::Color::white();
  float _selectedHeight = 80;
  float _unselectedHeight = 100;
};

}  // namespace Tarnwick
