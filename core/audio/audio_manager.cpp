#include "core/audio/audio_manager.h"

#include "core/audio/audio_settings_manager.h"
#include "core/audio/taptic_manager.h"
#include "core/settings/core_settings.h"
#include "core/settings/service.h"
#include "core/settings/settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

#include <algorithm>

namespace Core {

namespace {

float Stored(std::string_view key) { return Engine::Prefs::Store().GetFloat(key, 1.0f); }

float StoreClamped(std::string_view key, float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  Engine::Prefs::Store().SetFloat(key, clamped);
  return clamped;
}

}  // namespace

float AudioManager::MasterVolume() { return Stored(MASTER_VOLUME_KEY); }
float AudioManager::SoundVolume() { return Stored(SOUND_VOLUME_KEY); }
float AudioManager::MusicVolume() { return Stored(MUSIC_VOLUME_KEY); }

void AudioManager::SetMasterVolume(float value) {
  Engine::AudioListener::SetVolume(StoreClamped(MASTER_VOLUME_KEY, value));
}

// The groups hear the stored value, so a playing sound never runs louder
// than the volume the player will find next time.
void AudioManager::SetSoundVolume(float value) {
  const float stored = StoreClamped(SOUND_VOLUME_KEY, value);
  if (instance_) instance_->VolumeChanged(Core::SoundType::Sound, stored);
}

void AudioManager::SetMusicVolume(float value) {
  const float stored = StoreClamped(MUSIC_VOLUME_KEY, value);
  if (instance_) instance_->VolumeChanged(Core::SoundType::Music, stored);
}

// A duplicate withdraws at once, so nothing finds or runs it, and is gone by
// the end of the frame: an object cannot be destroyed inside its own Awake,
// as the engine goes on with it after Awake returns.
void AudioManager::Awake() {
  if (RegisterService(this, instance_))
    Init();
  else
    gameObject()->SetActive(false);
}

void AudioManager::OnDestroy() { UnregisterService(this, instance_); }

void AudioManager::Init() {
  Engine::AudioListener::SetVolume(MasterVolume());
  auto& world = Engine::World::Get();
  Engine::GameObject* prefab = world.CreateObject(kAudioSourcesPrefab);
  auto* source = prefab->AddComponent<Engine::AudioSource>();
  prefab->AddComponent<AudioStream>()->Init(source);
  world.DontDestroyOnLoad(prefab);
  _poolAudioSources = Pool::Create(prefab, 0, kPoolAudioSources, nullptr, PoolType::Default);
  world.DontDestroyOnLoad(_poolAudioSources->gameObject());
  LoadClips();
  for (const auto& entry : Engine::EnumEntries<Core::SoundType>()) {
    const float volume = entry.value == Core::SoundType::Music ? MusicVolume() : SoundVolume();
    _soundTypeToAudioStreamGroup[entry.value] = std::make_unique<AudioStreamGroup>(entry.value, volume);
  }
}

void AudioManager::LoadClips() {
  auto* settings = Settings::GetSettingsObject<AudioSettingsManager>();
  if (!settings) {
    CoreErrorLog("AudioManager: no AudioSettingsManager in Resources/Core, so no sound has a clip");
    return;
  }
  for (const std::string& problem : settings->Problems()) CoreErrorLog(problem);
  for (const SoundGroupData& group : settings->SoundGroupDatas)
    for (const SoundData& sound : group.SoundDatas)
      _enumToAudioClip[SoundClipKey(group.GroupName, sound.SoundKey)] = sound.AudioClip;
}

AudioStream* AudioManager::PlayClip(Core::SoundType soundType, const std::string& key,
                                    const SoundSettings& soundSettings) {
  AudioStream* stream = _poolAudioSources->Get<AudioStream>();
  CoreDebugLog(key);
  auto it = _enumToAudioClip.find(key);
  Engine::AudioClip* clip = it == _enumToAudioClip.end() ? nullptr : it->second.get();
  // A sound without a clip is silent and completes in the next frame, so
  // callers that wait for its end are not left waiting.
  if (!clip) CoreErrorLog("AudioManager: no clip for " + key);
  stream->AudioSource()->SetTraceKey(key);
  Group(soundType).Play(clip, stream, soundSettings);
  return stream;
}

void AudioManager::StopPlayingGroup(Core::SoundType soundType) { Group(soundType).StopAll(); }

void AudioManager::VolumeChanged(Core::SoundType soundType, float volume) { Group(soundType).VolumeChanged(volume); }

}  // namespace Core
