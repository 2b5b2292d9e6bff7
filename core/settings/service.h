#pragma once
// The self-registering singleton of the long-lived services: the first one
// created becomes the class's Instance and survives scene loads; a later one
// removes its own object (at once, or at the end of the frame).
#include "platform/engine/world.h"

namespace Core {

enum class DuplicateRemoval { AtEndOfFrame, AtOnce };

// Call from the service's Awake. Returns false when `self` is a duplicate
// and its object is being removed.
template <class T>
bool RegisterService(T* self, T*& instance, DuplicateRemoval removal = DuplicateRemoval::AtEndOfFrame) {
  auto& world = Engine::World::Get();
  if (instance && instance != self) {
    if (removal == DuplicateRemoval::AtOnce)
      world.DestroyImmediate(self->gameObject());
    else
      world.Destroy(self->gameObject());
    return false;
  }
  instance = self;
  world.DontDestroyOnLoad(self->gameObject());
  return true;
}

// Call from the service's OnDestroy.
template <class T>
void UnregisterService(T* self, T*& instance) {
  if (instance == self) instance = nullptr;
}

}  // namespace Core
