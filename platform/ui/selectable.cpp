/*
 * Runs pressable controls: tinting by state, button clicks, and toggles that a group keeps
 * exclusive. Pointer events set pressed_, and LateUpdate turns the resulting state into a tint.
 * Toggle changes go through Toggle::Set, which checks the group's rule, stores the value, has the
 * group turn the others off and then raises the event. Toggles join their group while enabled, and
 * registeredWith_ records which group holds them.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/lookup.h"

#include <algorithm>

namespace Engine::UI {

// --- Selectable --------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::StateOf(gameObject()).interactable; }

SelectionState Selectable::state() const {
  // Disabled wins over a held press; pressed_ is kept, so the control shows Pressed again if it
  // becomes interactable before release.
  if (!IsInteractable()) return SelectionState::Disabled;
  return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Graphic* Selectable::targetGraphic() const {
  if (targetGraphic_) return targetGraphic_.get();
  return Lookup<Graphic>(gameObject());
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

// Each frame, as a canvas group above may have changed without telling us.
void Selectable::LateUpdate() { ApplyTint(state()); }

void Selectable::OnDisable() {
  pressed_ = false;
  // Passes Normal rather than state(), which would give Disabled for a control that is not
  // interactable.
  ApplyTint(SelectionState::Normal);
}

void Selectable::ApplyTint(SelectionState s) {
  if (transition_ != Transition::ColorTint) return;
  Graphic* g = targetGraphic();
  if (!g) return;
  switch (s) {
    case SelectionState::Normal: g->SetTint(colors_.normalColor); break;
    case SelectionState::Pressed: g->SetTint(colors_.pressedColor); break;
    case SelectionState::Disabled: g->SetTint(colors_.disabledColor); break;
  }
}

// --- Button ------------------------------------------------------------------

void Button::OnPointerClick(const PointerEventData&) {
  // Checked at the click as well, since the control may have been switched off after the press.
  if (IsInteractable()) onClick.Invoke();
}

// --- Toggle ------------------------------------------------------------------

void Toggle::SetIsOn(bool on) { Set(on, true); }
// The silence extends to the toggles that the group turns off as a result.
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

ToggleGroup* Toggle::activeGroup() const {
  ToggleGroup* g = group_.get();
  // A toggle that is not live gets null here, so it can change without the group's rule applying.
  return g && g->isActiveAndEnabled() && isActiveAndEnabled() ? g : nullptr;
}

void Toggle::Set(bool on, bool notify) {
  // Setting the same value raises no event and does not reach the group.
  if (on == isOn_) return;
  ToggleGroup* g = activeGroup();
  if (!on && g && !g->allowSwitchOff()) {
    auto active = g->ActiveToggles();
    // Turning off the last active toggle is refused silently: the value stays on and no event is
    // raised.
    if (std::none_of(active.begin(), active.end(), [this](Toggle* t) { return t != this; })) return;
  }
  // Must be stored before the group is told. When B replaces A, A.Set(false) looks for another
  // toggle that is on and finds B; otherwise A would be refused as the last one.
  isOn_ = on;
  ShowCheck();
  if (on && g) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheck() {
  if (Graphic* check = graphic_.get()) check->SetTint(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_.Reset(g);
  ShowCheck();
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaves the group that was actually joined, which group_ need not name.
  if (ToggleGroup* old = registeredWith_.get()) old->Unregister(this);
  registeredWith_.Reset();
  // Set before Register, which compares activeGroup() with itself. For an inactive toggle just the
  // name is kept, and OnEnable joins later.
  group_.Reset(group);
  if (group && isActiveAndEnabled()) {
    registeredWith_.Reset(group);
    group->Register(this);
  }
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  ShowCheck();
  if (ToggleGroup* g = group_.get()) {
    registeredWith_.Reset(g);
    g->Register(this);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registeredWith_.get()) g->Unregister(this);
  registeredWith_.Reset();
}

// --- ToggleGroup ---------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Members() const {
  // Callers get a separate list, so toggles_ may change while they walk it and event handlers run.
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_)
    if (t) out.push_back(t.get());
  return out;
}

void ToggleGroup::Register(Toggle* t) {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
  // A toggle that joins while on takes over: the others go off, with events.
  if (t->isOn_ && t->activeGroup() == this) NotifyToggleOn(t, true);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r == t; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out = Members();
  std::erase_if(out, [](Toggle* t) { return !t->isOn(); });
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : Members())
    if (t != on) t->Set(false, notify);
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff_;
  // Lifts the rule for the loop, as Toggle::Set would otherwise refuse the last toggle.
  allowSwitchOff_ = true;
  for (Toggle* t : Members()) t->Set(false, notify);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::Start() {
  std::vector<Toggle*> on = ActiveToggles();
  if (on.empty()) {
    std::vector<Toggle*> members = Members();
    if (!allowSwitchOff_ && !members.empty()) members.front()->SetIsOn(true);
    return;
  }
  // The earliest to join stays on: of B, C and D, B remains. This holds even where switching off
  // is allowed.
  for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace Engine::UI
