/*
 * A click flips a flag, and SetIsActive announces it before swapping the icon; the sound and
 * vibration switches subscribe to that event to store it.
 */
#include "game/ui/toggle_button.h"

#include "core/audio/audio_manager.h"
#include "core/prefs/prefs_container.h"

namespace Tarnwick {

void ToggleButton::Start() {
  if (!_button) return;
  Engine::Ref<ToggleButton> self(this);
  _button->onClick.Subscribe([self] {
    if (self) self->SetIsActive(!self->_isActive);
  });
}

void ToggleButton::SetIsActive(bool value) {
  _isActive = value;
  OnStateChanged.Invoke(value);
  if (_icon) _icon->SetSprite(value ? _state1.get() : _state0.get());
}

void AudioSettings::Start() {
  ToggleButton::Start();
  OnStateChanged.Subscribe([](bool on) { Core::AudioManager::SetSoundVolume(on ? 1.0f : 0.0f); });
  // Comes after the subscription, so the handler writes the snapped value back: exactly 0.5 counts
  // as off and becomes 0.
  SetIsActive(Core::AudioManager::SoundVolume() > kOnThreshold);
}

void HapticSettings::Start() {
  ToggleButton::Start();
  OnStateChanged.Subscribe([](bool on) { Core::PrefsContainer::SetIsUseHaptic(on); });
  SetIsActive(Core::PrefsContainer::IsUseHaptic());
}

}  // namespace Tarnwick
