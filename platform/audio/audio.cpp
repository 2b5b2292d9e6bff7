/*
 * Registers the audio types and the WAV loader with the content system, and hooks the source
 * clocks and the optional backend into the world's frame.
 */
#include "platform/audio/audio.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace Engine {

void AudioListener::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void RegisterAudioTypes() {
  Types::Register<AudioSource>();
  Types::Register<AudioListener>();
  Content::RegisterFileLoader(".wav", [](const std::filesystem::path& file, std::string& error) {
    return std::unique_ptr<Asset>(AudioClip::FromWavFile(file, error));
  });
}

void InstallAudio() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  World::Get().AddHook(FramePhase::Input, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime); });
  World::Get().AddHook(FramePhase::AfterLateUpdate, [] {
    // The backend is looked up each frame, since the host may set or clear it later.
    if (AudioBackend* backend = GetAudioBackend()) backend->Update();
  });
}

}  // namespace Engine
