/*
 * Runs one play of a pooled source from start to return. Play configures the source and sets
 * _isPlaying; the end is noticed by Update or forced by Stop, and both go through Complete, which
 * tells the listeners and then returns the element to its pool.
 */
#include "core/audio/audio_stream.h"

namespace Core {

// A found element is kept; while there is none, each call looks again.
Core::PoolableElement* AudioStream::PoolableElement() {
  if (!_poolableElement) _poolableElement = GetComponent<Core::PoolableElement>();
  return _poolableElement.get();
}

void AudioStream::Init(Engine::AudioSource* source) {
  _audioSource = source;
  source->SetPlayOnAwake(false);
}

AudioStream* AudioStream::Play(Engine::AudioClip* audioClip, const SoundSettings& soundSettings) {
  _isPlaying = true;
  _volume = soundSettings.Volume;
  Engine::AudioSource* source = _audioSource.get();
  source->SetClip(audioClip);
  source->SetSpatialBlend(soundSettings.IsGlobal ? 0.0f : 1.0f);
  source->SetLoop(soundSettings.IsLoop);
  source->SetPitch(soundSettings.Pinch);
  source->SetMinDistance(soundSettings.MinDistance);
  source->SetMaxDistance(soundSettings.MaxDistance);
  // With the local position zeroed next, the sound sits exactly on the object it follows.
  if (soundSettings.PlayOnObject) transform()->SetParent(soundSettings.PlayOnObject->transform(), false);
  transform()->SetLocalPosition(Engine::Vector3::zero());
  // Without a clip nothing plays, and the next frame completes the stream.
  if (audioClip) source->Play();
  return this;
}

void AudioStream::Stop() {
  if (_audioSource) _audioSource->Stop();
  Complete();
}

AudioStream* AudioStream::OnComplete(std::function<void()> callback) {
  AddCompleteListener(std::move(callback));
  return this;
}

Engine::Subscription AudioStream::AddCompleteListener(std::function<void()> callback) {
  return _onCompleteAction.Subscribe(std::move(callback));
}

void AudioStream::RemoveCompleteListener(Engine::Subscription subscription) {
  _onCompleteAction.Unsubscribe(subscription);
}

AudioStream* AudioStream::SetVolume(float volume) {
  UpdateVolume(volume);
  return this;
}

void AudioStream::UpdateVolume(float volume) {
  // A sound at 0.5 in a group at 0.8 plays at 0.4.
  if (_audioSource) _audioSource->SetVolume(_volume * volume);
}

void AudioStream::Update() {
  if (_isPlaying && _audioSource && !_audioSource->isPlaying()) Complete();
}

void AudioStream::OnDestroy() {
  // Only the listeners are told, as an object being destroyed must not go back to the pool.
  if (_isPlaying) NotifyComplete();
}

void AudioStream::Complete() {
  if (!_isPlaying) return;
  NotifyComplete();
  if (Core::PoolableElement* element = PoolableElement()) element->Return();
}

void AudioStream::NotifyComplete() {
  // Cleared before the listeners run, so a Stop from one of them ends in Complete's early return.
  // Clearing the event afterwards keeps them from hearing the next play of this pooled stream.
  _isPlaying = false;
  _onCompleteAction.Invoke();
  _onCompleteAction.Clear();
}

}  // namespace Core
