#include "core/audio/audio_stream_group.h"

#include <algorithm>

namespace Core {

AudioStreamGroup::AudioStreamGroup(Core::SoundType soundType, float initialVolume)
    : _soundType(soundType), _groupVolume(initialVolume) {
  // First in the list, so streams are updated after the group knows the value.
  _onVolumeChanged.Subscribe([this](float volume) { _groupVolume = volume; });
}

AudioStreamGroup::~AudioStreamGroup() {
  for (const PlayingStream& playing : _playingAudioStreams)
    if (playing.stream) playing.stream->RemoveCompleteListener(playing.complete);
}

std::vector<AudioStream*> AudioStreamGroup::PlayingAudioStreams() const {
  std::vector<AudioStream*> out;
  for (const PlayingStream& playing : _playingAudioStreams)
    if (playing.stream) out.push_back(playing.stream.get());
  return out;
}

void AudioStreamGroup::Play(Engine::AudioClip* clip, AudioStream* stream, const SoundSettings& soundSettings) {
  PlayingStream playing{stream};
  playing.volume = _onVolumeChanged.Subscribe([ref = Engine::Ref<AudioStream>(stream)](float volume) {
    if (ref) ref->UpdateVolume(volume);
  });
  _playingAudioStreams.push_back(std::move(playing));
  stream->Play(clip, soundSettings)->SetVolume(_groupVolume);
  _playingAudioStreams.back().complete = stream->AddCompleteListener([this, stream] { Remove(stream); });
}

void AudioStreamGroup::VolumeChanged(float volume) { _onVolumeChanged.Invoke(volume); }

void AudioStreamGroup::StopAll() {
  // By index from the end: each stop removes its own entry, and a sound
  // started by a completion listener meanwhile is not stopped by this call.
  for (size_t i = _playingAudioStreams.size(); i-- > 0;) {
    if (i >= _playingAudioStreams.size()) continue;
    if (AudioStream* stream = _playingAudioStreams[i].stream.get()) stream->Stop();
  }
}

void AudioStreamGroup::Remove(AudioStream* stream) {
  auto it = std::find_if(_playingAudioStreams.begin(), _playingAudioStreams.end(),
                         [stream](const PlayingStream& playing) { return playing.stream.get() == stream; });
  if (it == _playingAudioStreams.end()) return;
  _onVolumeChanged.Unsubscribe(it->volume);
  _playingAudioStreams.erase(it);
}

}  // namespace Core
