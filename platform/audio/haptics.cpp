/*
 * Picks the pattern that will play, falling back to Vibrate, and reports it to the trace.
 */
#include "platform/audio/haptics.h"

#include "platform/engine/trace.h"

namespace Engine::Haptics {

void Play(HapticPattern pattern) {
  const HapticPattern played = supported ? pattern : HapticPattern::Vibrate;
  if (Trace::Enabled()) Trace::Emit("haptic", {{"pattern", EnumName(played)}});
}

}  // namespace Engine::Haptics
