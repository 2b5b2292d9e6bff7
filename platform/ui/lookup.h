#pragma once
// Component lookups for the interface's per-frame walks. They compare the
// reflected types (a walk of base pointers) instead of casting, which on
// these paths is many times cheaper than GameObject::GetComponent. A type is
// found through its bases as far as each class names its base in TW_REFLECT.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Engine::UI {

template <class T>
T* Lookup(const GameObject* go) {
  const TypeInfo& wanted = T::StaticType();
  for (const auto& c : go->components())
    if (c->type().IsA(wanted)) return static_cast<T*>(c.get());
  return nullptr;
}

// Calls `f` with each component of type T, without gathering them.
template <class T, class F>
void ForEachOf(const GameObject* go, F&& f) {
  const TypeInfo& wanted = T::StaticType();
  for (const auto& c : go->components())
    if (c->type().IsA(wanted)) f(*static_cast<T*>(c.get()));
}

}  // namespace Engine::UI
