#pragma once
// The publisher's advertisement SDK and the analytics SDK.
#include "platform/sdk/analytics.h"
#include "platform/sdk/publisher.h"
#include "platform/sdk/publisher_settings.h"

namespace Engine {

// The SDK types content may name.
void RegisterSdkTypes();
// Adds the frame hook that moves advertisement loads and watch time on by
// each frame's real delta. Installing twice is harmless.
void InstallSdk();

}  // namespace Engine
