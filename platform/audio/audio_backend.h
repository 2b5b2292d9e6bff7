#pragma once
// Where sounds become audible. The desktop host plugs a mixer in; headless
// runs have none and the sources keep their own clocks all the same, so the
// game behaves alike with and without a device.
namespace Engine {

class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Started, restarted or resumed: play the source's clip from its time().
  virtual void Played(AudioSource& source) = 0;
  virtual void Paused(AudioSource& source) = 0;
  // By a call, at the clip's end, on disable or when the source is destroyed;
  // the source must not be touched after a Stopped from its destructor.
  virtual void Stopped(AudioSource& source) = 0;
  // Volume, pitch, loop, mute or a spatial setting of a playing or paused source.
  virtual void Changed(AudioSource& source) = 0;
  // Once a frame after LateUpdate: follow positions and AudioListener::volume().
  virtual void Update() = 0;
};

// Not owned; null for none. The host clears it before destroying the backend.
void SetAudioBackend(AudioBackend* backend);
AudioBackend* GetAudioBackend();

}  // namespace Engine
