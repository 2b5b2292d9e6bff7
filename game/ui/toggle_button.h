#pragma once
// A two-state button with an icon per state, and its two settings uses: the
// sound switch and the vibration switch, each stored with the player's
// preferences.
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Tarnwick {

class ToggleButton : public Engine::Behaviour {
  TW_REFLECT(ToggleButton, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_button", _button);
    v("_icon", _icon);
    v("_state0", _state0);
    v("_state1", _state1);
    v("_isActive", _isActive);
  }

  bool IsActive() const { return _isActive; }
  // Applies the state: OnStateChanged, then the icon of the state (also when
  // the state is unchanged).
  void SetIsActive(bool value);
  // Raised each time a state is applied, with it.
  Engine::Event<bool> OnStateChanged;

  // Its button flips the state.
  void Start() override;

 private:
  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::UI::Image> _icon;
  Engine::Ref<Engine::Sprite> _state0;  // shown while off
  Engine::Ref<Engine::Sprite> _state1;  // shown while on
  bool _isActive = false;
};

// The sound switch: on is a sound volume of 1, off of 0. It starts from the
// stored volume, snapping it to 1 (above 0.5) or 0.
class AudioSettings : public ToggleButton {
  TW_REFLECT(AudioSettings, Tarnwick::ToggleButton)
 public:
  template <class V>
  void Reflect(V& v) {
    ToggleButton::Reflect(v);
  }

  static constexpr float kOnThreshold = 0.5f;
  void Start() override;
};

// The vibration switch: stored as the haptics preference (on by default),
// which the haptics service reads before each vibration.
class HapticSettings : public ToggleButton {
  TW_REFLECT(HapticSettings, Tarnwick::ToggleButton)
 public:
  template <class V>
  void Reflect(V& v) {
    ToggleButton::Reflect(v);
  }

  void Start() override;
};

}  // namespace Tarnwick
