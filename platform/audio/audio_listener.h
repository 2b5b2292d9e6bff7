#pragma once
// The ears of the scene (usually on the camera) and the master volume.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Engine {

class AudioListener : public Behaviour {
  TW_REFLECT(AudioListener, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }
  // Scales every source, 0 to 1; the backend reads it each frame.
  static float volume() { return volume_; }
  static void SetVolume(float volume);

 private:
  static inline float volume_ = 1.0f;
};

}  // namespace Engine
