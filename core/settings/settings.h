#pragma once
// The settings registry: every Core service finds its designer settings asset
// by class. The assets live in the resource folder "Core"
// (content/Resources/Core), one per class; the game never writes them.
#include "platform/engine/content.h"
#include "platform/engine/log.h"

#include <map>
#include <typeindex>

namespace Core {

class Settings {
 public:
  // The one asset of class T, or null when the folder has none (callers do
  // not guard against that: check-content reports a missing class first).
  // The folder is read once; a cached asset that was destroyed is looked up anew.
  template <class T>
  static T* GetSettingsObject() {
    auto& cache = Cache();
    auto it = cache.find(std::type_index(typeid(T)));
    if (it != cache.end() && it->second) return static_cast<T*>(it->second.get());
    if (it != cache.end()) cache.erase(it);
    T* found = nullptr;
    for (Engine::Object* asset : LoadFolder())
      if (auto* t = dynamic_cast<T*>(asset)) {
        found = t;
        break;
      }
    cache[std::type_index(typeid(T))] = Engine::Ref<Engine::Object>(found);
    return found;
  }
  // Forgets every cached asset (a new content folder, tests).
  static void Clear() { Cache().clear(); }

 private:
  static std::map<std::type_index, Engine::Ref<Engine::Object>>& Cache();
  static std::vector<Engine::Object*> LoadFolder();
};

}  // namespace Core
