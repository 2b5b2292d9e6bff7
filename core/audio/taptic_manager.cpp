#include "core/audio/taptic_manager.h"

#include "core/prefs/prefs_container.h"
#include "core/settings/service.h"
#include "platform/audio/haptics.h"

namespace Core {

void TapticManager::Awake() { RegisterService(this, instance_); }

void TapticManager::OnDestroy() { UnregisterService(this, instance_); }

void TapticManager::CallTaptic(TapticType type) {
  if (!PrefsContainer::IsUseHaptic()) return;
  // The patterns are matched by name; None has none, so it plays nothing.
  if (auto pattern = Engine::EnumParse<Engine::HapticPattern>(Engine::EnumName(type))) Engine::Haptics::Play(*pattern);
}

}  // namespace Core
