/*
 * Registers the audio manager, stream, settings and haptics components with the engine's type
 * registry; RegisterCoreTypes calls it with the other folders' functions.
 */
#include "core/audio/audio_manager.h"
#include "core/audio/audio_settings_manager.h"
#include "core/audio/audio_stream.h"
#include "core/audio/taptic_manager.h"
#include "core/core_types.h"

namespace Core {

void RegisterAudioTypes() {
  using Engine::Types::Register;
  Register<AudioManager>();
  Register<AudioStream>();
  Register<TapticManager>();
  Register<AudioSettingsManager>();
}

}  // namespace Core
