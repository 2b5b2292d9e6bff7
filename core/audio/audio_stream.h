#pragma once
// One pooled sound source: plays a clip with the settings of one play, keeps
// its own volume apart from its group's, and goes back to its pool when the
// sound is over (by itself for a one-shot, through Stop for a loop).
#include "core/audio/sound_settings.h"
#include "core/pools/pool.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>

namespace Core {

class AudioStream : public Engine::Behaviour {
  TW_REFLECT(AudioStream, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    // Reflected so that every pooled copy plays through its own source.
    v("_audioSource", _audioSource);
  }

  // The element of the pool it came from; null for an object that is no
  // pooled copy.
  Core::PoolableElement* PoolableElement();
  Engine::AudioSource* AudioSource() const { return _audioSource.get(); }
  bool IsPlaying() const { return _isPlaying; }

  // Links the source this stream plays through; the source stays silent
  // until Play.
  void Init(Engine::AudioSource* source);
  // Configures the source from `soundSettings` and starts it. The source's
  // volume is set by SetVolume, which the group calls right after.
  AudioStream* Play(Engine::AudioClip* audioClip, const SoundSettings& soundSettings);
  // Ends the sound now; the listeners run as for a sound that ran out.
  void Stop();
  // `callback` runs once, when this play completes.
  AudioStream* OnComplete(std::function<void()> callback);
  // The same, for a caller that may have to take the listener back.
  Engine::Subscription AddCompleteListener(std::function<void()> callback);
  void RemoveCompleteListener(Engine::Subscription subscription);
  // The group's volume: the source plays at the sound's own volume times it.
  AudioStream* SetVolume(float volume);
  void UpdateVolume(float volume);

  void Update() override;
  // A stream destroyed while playing (with the object it was playing on)
  // tells its listeners, so that its group lets go of it.
  void OnDestroy() override;

 private:
  // Listeners first, then back to the pool. Completing twice does nothing,
  // so a listener may call Stop.
  void Complete();
  void NotifyComplete();

  Engine::Ref<Core::PoolableElement> _poolableElement;
  Engine::Ref<Engine::AudioSource> _audioSource;
  Engine::Event<> _onCompleteAction;
  bool _isPlaying = false;
  float _volume = 1.0f;
};

}  // namespace Core
