#pragma once
// Sound through OpenAL: each playing or paused source has a voice playing
// its clip's PCM (uploaded once per clip) with the source's volume, pitch
// and loop; sources with a spatial blend of a half or more are placed in the
// scene and fade between their min and max distance from the listener.
#include "platform/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Desktop {

class OpenAlBackend final : public Engine::AudioBackend {
 public:
  // The default device, or null with the reason when none opens.
  static std::unique_ptr<OpenAlBackend> Open(std::string& why);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  void Played(Engine::AudioSource& source) override;
  void Paused(Engine::AudioSource& source) override;
  void Stopped(Engine::AudioSource& source) override;
  void Changed(Engine::AudioSource& source) override;
  void Update() override;

  // What a source's voice is doing, for diagnostics; none without a voice.
  struct VoiceState {
    bool playing = false;
    bool paused = false;
    bool looping = false;
    bool positional = false;
    float gain = 0;
    float pitch = 0;
    float offset = 0;  // seconds into the clip
  };
  std::optional<VoiceState> Voice(const Engine::AudioSource& source) const;
  float listenerGain() const;

 private:
  struct Clip {
    Engine::Ref<Engine::AudioClip> clip;
    ALuint buffer = 0;
  };
  struct VoiceSlot {
    ALuint source = 0;
    Engine::Ref<Engine::AudioSource> owner;
    Engine::Ref<Engine::AudioClip> clip;
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context);
  VoiceSlot* VoiceFor(Engine::AudioSource& source);
  ALuint BufferOf(const Engine::AudioClip& clip);
  static void Apply(const Engine::AudioSource& source, ALuint voice);
  static void Place(const Engine::AudioSource& source, ALuint voice);
  void Release(std::unordered_map<const Engine::AudioSource*, VoiceSlot>::iterator it);
  void FollowListener();
  void DropGoneClips();

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<uint64_t, Clip> clips_;
  std::unordered_map<const Engine::AudioSource*, VoiceSlot> voices_;
  std::vector<ALuint> idle_;
  bool warnedNoVoice_ = false;
};

}  // namespace Desktop
