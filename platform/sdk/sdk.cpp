/*
 * Registers the settings type and advances Publisher once per frame on unscaled time, so slow
 * motion does not slow advertisements.
 */
#include "platform/sdk/sdk.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace Engine {

void RegisterSdkTypes() { Types::Register<PublisherSettings>(); }

void InstallSdk() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  World::Get().AddHook(FramePhase::AfterRoutines, [] { Publisher::Advance(Time::unscaledDeltaTime); });
}

}  // namespace Engine
