#pragma once
// The running sounds of one SoundType: their shared volume, which reaches
// every playing stream at once when it changes, and a way to stop them all.
#include "core/audio/audio_stream.h"
#include "core/audio/sound_enums.h"
#include "core/audio/sound_settings.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

#include <vector>

namespace Core {

class AudioStreamGroup {
 public:
  AudioStreamGroup(Core::SoundType soundType, float initialVolume);
  // Lets go of the streams still playing, which play on by themselves.
  ~AudioStreamGroup();
  AudioStreamGroup(const AudioStreamGroup&) = delete;
  AudioStreamGroup& operator=(const AudioStreamGroup&) = delete;

  Core::SoundType SoundType() const { return _soundType; }
  float GroupVolume() const { return _groupVolume; }
  // Streams in the order they started.
  std::vector<AudioStream*> PlayingAudioStreams() const;

  // Plays `clip` on `stream` at this group's volume and keeps the stream
  // until it completes.
  void Play(Engine::AudioClip* clip, AudioStream* stream, const SoundSettings& soundSettings);
  void VolumeChanged(float volume);
  // Stops every stream, the latest first.
  void StopAll();

 private:
  struct PlayingStream {
    Engine::Ref<AudioStream> stream;
    Engine::Subscription volume = 0;
    Engine::Subscription complete = 0;
  };
  void Remove(AudioStream* stream);

  Core::SoundType _soundType;
  std::vector<PlayingStream> _playingAudioStreams;
  Engine::Event<float> _onVolumeChanged;
  float _groupVolume = 1.0f;
};

}  // namespace Core
