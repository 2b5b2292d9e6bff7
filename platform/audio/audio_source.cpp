#include "platform/audio/audio_source.h"

#include "platform/audio/audio_backend.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

AudioBackend* gBackend = nullptr;

std::vector<AudioSource*>& PlayingList() {
  static std::vector<AudioSource*> playing;
  return playing;
}

// Sources that left the playing list while AdvanceAll runs.
bool gAdvancing = false;
std::vector<AudioSource*>& LeftDuringAdvance() {
  static std::vector<AudioSource*> stopped;
  return stopped;
}

}  // namespace

void SetAudioBackend(AudioBackend* backend) { gBackend = backend; }
AudioBackend* GetAudioBackend() { return gBackend; }

// Takes the source off the playing list, which holds plain pointers, and during AdvanceAll records
// it as left, so the loop does not touch it.
AudioSource::~AudioSource() {
  if (state_ != State::Stopped) SetState(State::Stopped);
}

void AudioSource::SetClip(AudioClip* clip) {
  if (clip == clip_.get()) return;
  Stop();
  clip_.Reset(clip);
}

float AudioSource::volume() const { return std::clamp(volume_, 0.0f, 1.0f); }
float AudioSource::pitch() const { return std::clamp(pitch_, 0.0f, 3.0f); }
float AudioSource::spatialBlend() const { return std::clamp(spatialBlend_, 0.0f, 1.0f); }
float AudioSource::minDistance() const { return std::max(minDistance_, 0.0f); }
// With minDistance_ 10 and maxDistance_ 5 this gives 10.
float AudioSource::maxDistance() const { return std::max(maxDistance_, minDistance()); }

void AudioSource::Play() {
  const std::string& owner = gameObject()->name();
  if (!clip_) {
    Log::Warning("AudioSource on \"" + owner + "\": no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + owner + "\": cannot play while disabled or inactive");
    return;
  }
  if (state_ != State::Paused) time_ = 0.0;
  // Every shot and kill plays sounds: their trace fields are made only for a listener.
  if (Trace::Enabled()) Trace::Emit("sound", {{"key", traceKey_.empty() ? clip_->name() : traceKey_}});
  Resume();
}

void AudioSource::Pause() {
  if (state_ == State::Playing) SetState(State::Paused);
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) Resume();
}

void AudioSource::Stop() {
  time_ = 0.0;
  if (state_ != State::Stopped) SetState(State::Stopped);
}

void AudioSource::Resume() {
  startedFrame_ = Time::frameCount;
  SetState(State::Playing);
}

void AudioSource::SetState(State state) {
  auto& playing = PlayingList();
  // A restarted source leaves the list and rejoins at the end, which keeps the list in start
  // order.
  if (state_ == State::Playing) {
    std::erase(playing, this);
    if (gAdvancing) LeftDuringAdvance().push_back(this);
  }
  state_ = state;
  if (state == State::Playing) playing.push_back(this);
  // The backend is told last, so it sees the new state and list.
  if (!gBackend) return;
  switch (state) {
    case State::Playing: gBackend->Played(*this); break;
    case State::Paused: gBackend->Paused(*this); break;
    case State::Stopped: gBackend->Stopped(*this); break;
  }
}

void AudioSource::NotifyChanged() {
  if (gBackend && state_ != State::Stopped) gBackend->Changed(*this);
}

void AudioSource::Advance(double seconds) {
  // A clip destroyed under a playing source ends the sound.
  if (!clip_) {
    Stop();
    return;
  }
  time_ += seconds * pitch();
  const double length = clip_->length();
  if (time_ < length) return;
  // A frame can overshoot the end: with a length of 2.0, a time of 2.1 goes on from 0.1.
  if (loop_)
    time_ = std::fmod(time_, length);
  else
    Stop();
}

const std::vector<AudioSource*>& AudioSource::Playing() { return PlayingList(); }

void AudioSource::AdvanceAll(double seconds) {
  // Over a copy, so that sources may stop or start others while advancing;
  // one that stopped meanwhile is skipped, never touched, as it may be gone.
  // Both lists keep their capacity, so a frame allocates nothing.
  static std::vector<AudioSource*> snapshot;
  snapshot.assign(PlayingList().begin(), PlayingList().end());
  LeftDuringAdvance().clear();
  gAdvancing = true;
  for (AudioSource* source : snapshot) {
    const auto& stopped = LeftDuringAdvance();
    if (std::find(stopped.begin(), stopped.end(), source) != stopped.end()) continue;
    // A source started in this frame waits for the next, as this delta passed before its sound
    // began.
    if (source->startedFrame_ != Time::frameCount) source->Advance(seconds);
  }
  gAdvancing = false;
}

void AudioSource::OnEnable() {
  // Without a clip the source stays silent here, rather than logging the warning Play would give.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
