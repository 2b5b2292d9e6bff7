#pragma once
// Vibration feedback. The named patterns are what phones offer; a device
// without them plays the plain vibration instead.
#include "platform/engine/enum.h"

namespace Engine {

enum class HapticPattern {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  Vibrate,
};
TW_ENUM(HapticPattern, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact,
        SoftImpact, Vibrate)

namespace Haptics {

// Whether the device plays named patterns; the host sets it at start-up.
inline bool supported = true;

// Emits the trace event "haptic" with the pattern that plays, which is
// Vibrate for every pattern when patterns are not supported.
void Play(HapticPattern pattern);

}  // namespace Haptics

}  // namespace Engine
