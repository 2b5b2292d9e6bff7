#pragma once
// The self-registering singleton of the long-lived services: the first one
// created becomes the class's Instance and survives scene loads; a later one
// removes its own object (at once, or at the end of the frame).
//
// Every service holds its instance the same way and reads it back through a
// static Instance():
//   static AudioManager* Instance() { return instance_.get(); }
//   static inline Engine::Ref<AudioManager> instance_;
// The reference is weak, so Instance() is null once the service's object is
// gone, even if it went without its OnDestroy.
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace Core {

enum class DuplicateRemoval { AtEndOfFrame, AtOnce };

// Call from the service's Awake. Returns false when `self` is a duplicate
// and its object is being removed.
template <class T>
bool RegisterService(T* self, Engine::Ref<T>& instance, DuplicateRemoval removal = DuplicateRemoval::AtEndOfFrame) {
  auto& world = Engine::World::Get();
  if (instance && instance != self) {
    if (removal == DuplicateRemoval::AtOnce)
      world.DestroyImmediate(self->gameObject());
    else
      world.Destroy(self->gameObject());
    return false;
  }
  instance.Reset(self);
  world.DontDestroyOnLoad(self->gameObject());
  return true;
}

// Call from the service's OnDestroy.
template <class T>
void UnregisterService(T* self, Engine::Ref<T>& instance) {
  if (instance == self) instance.Reset();
}

}  // namespace Core
