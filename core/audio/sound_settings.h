#pragma once
// How one play of a sound sounds. A default-made value is a plain stereo
// sound at full volume, once, at normal pitch.
#include "platform/engine/object.h"

namespace Core {

struct SoundSettings {
  SoundSettings() = default;
  SoundSettings(bool isGlobal, float volume, bool isLoop, float pinch, float minDistance, float maxDistance,
                Engine::GameObject* playOnObject)
      : IsGlobal(isGlobal),
        Volume(volume),
        IsLoop(isLoop),
        Pinch(pinch),
        MinDistance(minDistance),
        MaxDistance(maxDistance),
        PlayOnObject(playOnObject) {}

  bool IsGlobal = true;  // false: fully positioned in 3D
  float Volume = 1.0f;   // the sound's own volume, times its group's
  bool IsLoop = false;   // a looping sound ends only when stopped
  float Pinch = 1.0f;    // playback pitch
  float MinDistance = 1.0f;
  float MaxDistance = 500.0f;
  // The source follows this object while it plays; empty: it stays put.
  Engine::Ref<Engine::GameObject> PlayOnObject;
};

}  // namespace Core
