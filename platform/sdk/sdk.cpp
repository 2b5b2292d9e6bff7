/*
 * Makes the settings nameable by content and hooks the publisher's clock into the frame once, on
 * unscaled time.
 */
#include "sdk/sdk.h"

#include "engine/time.h"
#include "engine/world.h"

namespace Engine {

void RegisterSdkTypes() { Types::Register<PublisherSettings>(); }

void InstallSdk() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  World::Get().AddHook(FramePhase::AfterRoutines, [] { Publisher::Advance(Time::unscaledDeltaTime); });
}

}  // namespace Engine
