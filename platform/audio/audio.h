#pragma once
// Sound and vibration: clips from WAV files, sources with their own real-time
// clocks, the listener, a pluggable backend and haptic patterns.
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/haptics.h"

namespace Engine {

// The audio types content may name, and the ".wav" file loader.
void RegisterAudioTypes();
// Adds the frame hooks: the source clocks advance first thing in a frame (by
// the frame's real delta), and the backend follows the scene after
// LateUpdate. Installing twice is harmless.
void InstallAudio();

}  // namespace Engine
