/*
 * Mirrors the engine's audio sources onto OpenAL sources. Played gives an engine source a voice,
 * reusing an idle OpenAL source before generating another, and Stopped returns it to the idle
 * list. Sample buffers are cached by clip id and shared between voices. Update moves the listener
 * and the voices, then frees the buffers of clips that are gone. The AL calls act on the current
 * context, so Open makes it current before the object exists, and the destructor deletes sources
 * and buffers before letting it go.
 */
#include "hosts/desktop/openal_backend.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace Desktop {

using Engine::AudioSource;
using Engine::Vector3;

namespace {

// The engine's frame is left-handed (+Z forward), OpenAL's right-handed.
void ToAl(Vector3 v, ALfloat out[3]) {
  // Flipping z alone changes the handedness, for directions as well as points: (1, 2, 3) becomes
  // (1, 2, -3).
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Below this reference distance OpenAL would silence a positioned sound.
constexpr float kMinReferenceDistance = 0.01f;
// OpenAL takes no pitch of 0; a source at pitch 0 stands still, and is silent.
constexpr float kMinPitch = 0.01f;
// A switch, not a mix: a blend of 0.49 plays flat and 0.5 is fully placed. Apply and Place must
// use the same limit, since the relative flag and the position belong together.
constexpr float kPositionalBlend = 0.5f;

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    why = "no audio device opens";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The null check comes first because alcMakeContextCurrent accepts null, as a request for no
  // current context.
  if (!context || !alcMakeContextCurrent(context)) {
    why = "the audio device gives no context";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  // With a rolloff of 1 the gain is reference / distance, the distance being held between
  // reference and maximum. For 2 and 10, a sound is full up to 2 away, falls to 0.2 at 10 and
  // stays there beyond.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenAlBackend::~OpenAlBackend() {
  // Voices in use join the idle ones, so one loop deletes them all. Sources go before buffers,
  // because OpenAL refuses to delete a buffer that is still attached.
  for (auto& [owner, voice] : voices_) idle_.push_back(voice.source);
  for (ALuint source : idle_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [id, clip] : clips_) alDeleteBuffers(1, &clip.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

// Returns the source's existing voice or makes one; null when OpenAL gives no more. The pointer
// holds until Release erases the entry. A new voice has no clip yet, which makes Played attach a
// buffer.
OpenAlBackend::VoiceSlot* OpenAlBackend::VoiceFor(AudioSource& source) {
  if (auto it = voices_.find(&source); it != voices_.end()) return &it->second;
  ALuint id = 0;
  if (!idle_.empty()) {
    id = idle_.back();
    idle_.pop_back();
  } else {
    // Clears an older error, so that the check below sees only the result of alGenSources.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedNoVoice_) Engine::Log::Warning("audio: out of voices; further sounds stay silent");
      warnedNoVoice_ = true;
      return nullptr;
    }
  }
  VoiceSlot& voice = voices_[&source];
  voice.source = id;
  // The map's key is a bare pointer; this reference is what Update asks before it touches the
  // source.
  voice.owner.Reset(&source);
  return &voice;
}

// Uploads a clip on first use; alBufferData copies the samples. OpenAL places only mono buffers in
// space, so a stereo clip keeps its own left and right even on a positional source.
ALuint OpenAlBackend::BufferOf(const Engine::AudioClip& clip) {
  auto it = clips_.find(clip.instanceId());
  if (it != clips_.end()) return it->second.buffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& pcm = clip.pcm();
  alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               ALsizei(pcm.size() * sizeof(int16_t)), clip.frequency());
  clips_[clip.instanceId()] = Clip{Engine::Ref<Engine::AudioClip>(const_cast<Engine::AudioClip*>(&clip)), buffer};
  return buffer;
}

// Writes every setting each time, because a reused voice still carries those of its former owner.
void OpenAlBackend::Apply(const AudioSource& s, ALuint voice) {
  // Muting works through the gain, so the voice runs on and is still in step when unmuted.
  const bool silent = s.mute() || s.pitch() <= 0.0f;
  alSourcef(voice, AL_GAIN, silent ? 0.0f : s.volume());
  alSourcef(voice, AL_PITCH, std::max(s.pitch(), kMinPitch));
  alSourcei(voice, AL_LOOPING, s.loop() ? AL_TRUE : AL_FALSE);
  const bool positional = s.spatialBlend() >= kPositionalBlend;
  // A flat sound sits at the listener itself: relative, at position 0 (set by Place) and with no
  // rolloff.
  alSourcei(voice, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
  alSourcef(voice, AL_ROLLOFF_FACTOR, positional ? 1.0f : 0.0f);
  alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(s.minDistance(), kMinReferenceDistance));
  alSourcef(voice, AL_MAX_DISTANCE, std::max(s.maxDistance(), kMinReferenceDistance));
  Place(s, voice);
}

void OpenAlBackend::Place(const AudioSource& s, ALuint voice) {
  ALfloat p[3] = {0, 0, 0};
  if (s.spatialBlend() >= kPositionalBlend) ToAl(s.transform()->position(), p);
  alSourcefv(voice, AL_POSITION, p);
}

void OpenAlBackend::Played(AudioSource& source) {
  Engine::AudioClip* clip = source.clip();
  VoiceSlot* voice = clip ? VoiceFor(source) : nullptr;
  if (!voice) return;
  // Stopped first, so the clip can change and the offset applies on play.
  alSourceStop(voice->source);
  // Replaying the same clip keeps the buffer already attached.
  if (voice->clip.get() != clip) {
    alSourcei(voice->source, AL_BUFFER, ALint(BufferOf(*clip)));
    voice->clip.Reset(clip);
  }
  Apply(source, voice->source);
  alSourcef(voice->source, AL_SEC_OFFSET, source.time());
  alSourcePlay(voice->source);
}

// The voice stays reserved while paused, unlike in Stopped.
void OpenAlBackend::Paused(AudioSource& source) {
  if (auto it = voices_.find(&source); it != voices_.end()) alSourcePause(it->second.source);
}

void OpenAlBackend::Stopped(AudioSource& source) {
  if (auto it = voices_.find(&source); it != voices_.end()) Release(it);
}

// Detaches the buffer so that it can be deleted later, and invalidates `it`: a caller that loops
// must step past the entry first.
void OpenAlBackend::Release(std::unordered_map<const AudioSource*, VoiceSlot>::iterator it) {
  const ALuint id = it->second.source;
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, 0);
  idle_.push_back(id);
  voices_.erase(it);
}

// A source without a voice needs nothing here, since Played applies the settings.
void OpenAlBackend::Changed(AudioSource& source) {
  if (auto it = voices_.find(&source); it != voices_.end()) Apply(source, it->second.source);
}

void OpenAlBackend::Update() {
  FollowListener();
  // Positions are sent on every update, so a moving source needs no call to Changed.
  for (auto& [owner, voice] : voices_)
    if (const AudioSource* s = voice.owner.get()) Place(*s, voice.source);
  DropGoneClips();
}

void OpenAlBackend::FollowListener() {
  alListenerf(AL_GAIN, Engine::AudioListener::volume());
  const auto* listener = Engine::World::Get().FindObjectOfType<Engine::AudioListener>();
  const Engine::Transform* t = listener && listener->enabled() ? listener->transform() : nullptr;
  // Orientation is forward, then up. The defaults are the engine's +Z and +Y after ToAl, used when
  // there is no enabled listener.
  ALfloat position[3] = {0, 0, 0}, orientation[6] = {0, 0, -1, 0, 1, 0};
  if (t) {
    ToAl(t->position(), position);
    ToAl(t->forward(), orientation);
    ToAl(t->up(), orientation + 3);
  }
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_ORIENTATION, orientation);
}

// Releases the voices of gone clips before deleting a buffer, since an attached one cannot be
// deleted. `v++` steps on before Release erases the entry; erasing leaves other iterators of an
// unordered_map valid.
void OpenAlBackend::DropGoneClips() {
  for (auto it = clips_.begin(); it != clips_.end();) {
    if (it->second.clip) {
      ++it;
      continue;
    }
    // A voice may still hold the buffer until its source notices the clip went.
    for (auto v = voices_.begin(); v != voices_.end();)
      if (!v->second.clip)
        Release(v++);
      else
        ++v;
    alDeleteBuffers(1, &it->second.buffer);
    it = clips_.erase(it);
  }
}

// Reads back what OpenAL holds, not what the AudioSource asks for. The gain is the one set by
// Apply, before any fading by distance.
std::optional<OpenAlBackend::VoiceState> OpenAlBackend::Voice(const AudioSource& source) const {
  auto it = voices_.find(&source);
  if (it == voices_.end()) return std::nullopt;
  const ALuint id = it->second.source;
  ALint state = 0, looping = 0, relative = 0;
  VoiceState v;
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  alGetSourcei(id, AL_LOOPING, &looping);
  alGetSourcei(id, AL_SOURCE_RELATIVE, &relative);
  alGetSourcef(id, AL_GAIN, &v.gain);
  alGetSourcef(id, AL_PITCH, &v.pitch);
  alGetSourcef(id, AL_SEC_OFFSET, &v.offset);
  v.playing = state == AL_PLAYING;
  v.paused = state == AL_PAUSED;
  v.looping = looping == AL_TRUE;
  v.positional = relative == AL_FALSE;
  return v;
}

float OpenAlBackend::listenerGain() const {
  ALfloat gain = 0;
  alGetListenerf(AL_GAIN, &gain);
  return gain;
}

}  // namespace Desktop
