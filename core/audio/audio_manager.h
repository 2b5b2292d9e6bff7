#pragma once
// The sound service: plays a sound enumeration value's clip on a pooled
// source, with the settings of that play, in the group of its SoundType, and
// keeps the three player volumes (master, sound, music) in the preference
// store. A long-lived singleton created by start-up.
#include "core/audio/audio_stream.h"
#include "core/audio/audio_stream_group.h"
#include "core/audio/sound_enums.h"
#include "core/audio/sound_settings.h"
#include "core/pools/pool.h"
#include "core/prefs/prefs_key.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Core {

class AudioManager : public Engine::Behaviour {
  TW_REFLECT(AudioManager, Engine::Behaviour)
 public:
  static constexpr std::string_view MASTER_VOLUME_KEY = PrefsKeys::MasterVolume;
  static constexpr std::string_view SOUND_VOLUME_KEY = PrefsKeys::SoundVolume;
  static constexpr std::string_view MUSIC_VOLUME_KEY = PrefsKeys::MusicVolume;
  // The template of the pooled sources, and their pool.
  static constexpr const char* kAudioSourcesPrefab = "AudioSourcesPrefab";
  static constexpr const char* kPoolAudioSources = "PoolAudioSources";

  static AudioManager* Instance() { return instance_.get(); }

  // 0 to 1, stored at once. The master volume is the listener's; the other
  // two reach every playing sound of their group at once.
  static float MasterVolume();
  static void SetMasterVolume(float value);
  static float SoundVolume();
  static void SetSoundVolume(float value);
  static float MusicVolume();
  static void SetMusicVolume(float value);

  // Plays the clip of `soundKey` in the group of `soundType`. The stream
  // lets the caller stop a loop or hear when the sound ends; it goes back to
  // the pool when the sound is over, so keep it no longer than that.
  template <SoundEnum T>
  AudioStream* Play(Core::SoundType soundType, T soundKey, const SoundSettings& soundSettings = {}) {
    return PlayClip(soundType, SoundClipKey(soundKey), soundSettings);
  }
  template <SoundEnum T>
  AudioStream* PlaySound(T soundKey, const SoundSettings& soundSettings = {}) {
    return Play(Core::SoundType::Sound, soundKey, soundSettings);
  }
  template <SoundEnum T>
  AudioStream* PlayMusic(T soundKey, const SoundSettings& soundSettings = {}) {
    return Play(Core::SoundType::Music, soundKey, soundSettings);
  }
  // A value of T drawn uniformly with the game's seeded generator, as a Sound.
  template <SoundEnum T>
  AudioStream* PlayRandomSound(const SoundSettings& soundSettings = {}) {
    const auto& values = Engine::EnumEntries<T>();
    const int index = Engine::Random::Range(0, int(Engine::EnumCount<T>()));
    return PlaySound(values[size_t(index)].value, soundSettings);
  }

  void StopPlayingGroup(Core::SoundType soundType);
  void VolumeChanged(Core::SoundType soundType, float volume);

  // The running sounds of one type, and the pool their sources come from.
  AudioStreamGroup& Group(Core::SoundType soundType) { return *_soundTypeToAudioStreamGroup.at(soundType); }
  Pool* PoolAudioSources() const { return _poolAudioSources.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Init();
  void LoadClips();
  AudioStream* PlayClip(Core::SoundType soundType, const std::string& key, const SoundSettings& soundSettings);

  Engine::Ref<Pool> _poolAudioSources;
  std::map<std::string, Engine::Ref<Engine::AudioClip>, std::less<>> _enumToAudioClip;
  std::map<Core::SoundType, std::unique_ptr<AudioStreamGroup>> _soundTypeToAudioStreamGroup;
  static inline Engine::Ref<AudioManager> instance_;
};

}  // namespace Core
