#pragma once
// Controls: buttons and toggles, and the groups that make toggles exclusive.
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

#include <vector>

namespace Engine::UI {

enum class Transition { None, ColorTint };
TW_ENUM(Transition, None, ColorTint)

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  template <class V>
  void Reflect(V& v) {
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }
};

enum class SelectionState { Normal, Pressed, Disabled };

// A control that can be pressed, and shows it by tinting its target graphic.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  TW_REFLECT(Selectable, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("interactable", interactable_);
    v("transition", transition_);
    v("colors", colors_);
    v("targetGraphic", targetGraphic_);
  }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own switch and that of every canvas group above it.
  bool IsInteractable() const;
  SelectionState state() const;
  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  // The graphic set by the designer, or else the one on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_.Reset(g); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ApplyTint(SelectionState s);

  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  TW_REFLECT(Button, Engine::UI::Selectable)
 public:
  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
  }

  Event<> onClick;
  void OnPointerClick(const PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  TW_REFLECT(Toggle, Engine::UI::Selectable)
 public:
  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
    v("isOn", isOn_);
    v("group", group_);
    v("graphic", graphic_);
  }

  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // A group that does not allow switching off keeps its last toggle on.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);
  // The check mark: shown while on, hidden while off.
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);

  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheck();
  // The group while both it and this toggle are live; null otherwise.
  ToggleGroup* activeGroup() const;

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> registeredWith_;
};

// Toggles that name this group are exclusive: turning one on turns the
// others off.
class ToggleGroup : public Behaviour {
  TW_REFLECT(ToggleGroup, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("allowSwitchOff", allowSwitchOff_);
  }

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool AnyTogglesOn() const;
  // The live member toggles that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  // Every member off, even where switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);

  // A group that allows no switching off starts with exactly one toggle on.
  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* on, bool notify);
  std::vector<Toggle*> Members() const;

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine::UI
