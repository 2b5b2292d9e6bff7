#pragma once
// The haptics service: plays the device pattern named like a TapticType
// value, when the player has haptics switched on. A long-lived singleton
// created by start-up.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Core {

// The haptic patterns the game asks for; None plays nothing.
enum class TapticType {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};
TW_ENUM(TapticType, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact,
        SoftImpact, None)

class TapticManager : public Engine::Behaviour {
  TW_REFLECT(TapticManager, Engine::Behaviour)
 public:
  static TapticManager* Instance() { return instance_.get(); }

  // Nothing when haptics are off (PrefsContainer::IsUseHaptic) or for None
  // and values past it; a device without patterns vibrates plainly instead.
  void CallTaptic(TapticType type);

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Engine::Ref<TapticManager> instance_;
};

}  // namespace Core
