#pragma once
// A sound emitter. Its clock is real time: a playing source advances by the
// frame's unscaled delta times its pitch, so sounds go on while the game is
// slowed or paused through Time::timeScale (as phone engines do); Pause() is
// how the game holds a sound. The clock advances from the frame after Play,
// whatever phase Play was called in, and a clip that is not looping stops by
// itself once its length is reached.
#include "platform/audio/audio_clip.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <string>
#include <vector>

namespace Engine {

class AudioSource : public Behaviour {
  TW_REFLECT(AudioSource, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("clip", clip_);
    v("volume", volume_);
    v("pitch", pitch_);
    v("loop", loop_);
    v("mute", mute_);
    v("spatialBlend", spatialBlend_);
    v("minDistance", minDistance_);
    v("maxDistance", maxDistance_);
    v("playOnAwake", playOnAwake_);
    v("traceKey", traceKey_);
  }
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.get(); }
  // A new clip stops the old one.
  void SetClip(AudioClip* clip);
  // Read clamped, so content values out of range play as their nearest sane value.
  float volume() const;          // 0 to 1
  float pitch() const;           // 0 to 3; sounds play forwards only
  float spatialBlend() const;    // 0: flat, 1: fully positioned
  float minDistance() const;     // at least 0
  float maxDistance() const;     // at least minDistance()
  bool loop() const { return loop_; }
  bool mute() const { return mute_; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetVolume(float volume) { Change(volume_, volume); }
  void SetPitch(float pitch) { Change(pitch_, pitch); }
  void SetSpatialBlend(float blend) { Change(spatialBlend_, blend); }
  void SetMinDistance(float distance) { Change(minDistance_, distance); }
  void SetMaxDistance(float distance) { Change(maxDistance_, distance); }
  void SetLoop(bool loop) { Change(loop_, loop); }
  void SetMute(bool mute) { Change(mute_, mute); }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // The text the trace shows for this source's sounds; empty: the clip's name.
  const std::string& traceKey() const { return traceKey_; }
  void SetTraceKey(std::string key) { traceKey_ = std::move(key); }

  // From the start, or from where Pause left it. Needs a clip and an active,
  // enabled source; emits the trace event "sound".
  void Play();
  void Pause();
  // Resumes a paused source without counting as a new sound.
  void UnPause();
  void Stop();
  bool isPlaying() const { return state_ == State::Playing; }
  // Seconds into the clip; 0 when stopped.
  float time() const { return float(time_); }

  // Sources that are playing now, in the order they started (for a backend).
  static const std::vector<AudioSource*>& Playing();
  // Moves the clock of every source playing since an earlier frame on by
  // `seconds` of real time (the frame hook of InstallAudio calls it).
  static void AdvanceAll(double seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class T>
  void Change(T& field, T value) {
    field = value;
    NotifyChanged();
  }
  void NotifyChanged();
  void Resume();
  void Advance(double seconds);
  void SetState(State state);

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  bool playOnAwake_ = true;
  std::string traceKey_;

  State state_ = State::Stopped;
  double time_ = 0.0;
  int startedFrame_ = -1;
};

}  // namespace Engine
