#pragma once
// The long-lived registry of the pools that designers describe in settings
// assets: each PoolsContainer asset of the resource folder "Core" is a group
// of named pools, addressed in code by a pool-key enumeration (pool_enums.h).
#include "core/pools/pool.h"
#include "core/pools/pool_enums.h"
#include "platform/engine/content.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Core {

// One pool of a container.
struct PoolsContainerData {
  std::string PoolName;  // the pool's key and object name
  int InitCount = 0;
  Engine::Ref<Engine::GameObject> PoolPrefab;
  template <class V>
  void Reflect(V& v) {
    v("PoolName", PoolName);
    v("InitCount", InitCount, Engine::FieldRange{0, kMaxInitElementsCount});
    v("PoolPrefab", PoolPrefab);
  }
};

// A group of pools; the asset's name is its key.
class PoolsContainer : public Engine::Asset {
  TW_REFLECT(PoolsContainer, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("PoolControllerType", PoolControllerType);
    v("Datas", Datas);
  }
  PoolType PoolControllerType = PoolType::Default;
  std::vector<PoolsContainerData> Datas;
};

// Handed to PoolsManager::Init by start-up; it has no fields of its own.
class PoolSettingsManager : public Engine::Asset {
  TW_REFLECT(PoolSettingsManager, Engine::Asset)
 public:
  template <class V>
  void Reflect(V&) {}
};

// The pools of one container at run time.
struct PoolsGameplayData {
  PoolType PoolContainerType = PoolType::Default;
  std::map<std::string, Engine::Ref<Pool>, std::less<>> Pools;
  // A second pool under the same key is refused with an error: it could
  // never be reached.
  void CreatePool(const std::string& key, const std::string& name, Engine::GameObject* prefab, int initCount,
                  Engine::Transform* parent);
};

class PoolsManager : public Engine::Behaviour {
  TW_REFLECT(PoolsManager, Engine::Behaviour)
 public:
  static PoolsManager* Instance() { return instance_.get(); }

  // Called once by start-up. The first manager initialised becomes Instance
  // and builds every container's pools now; a later one removes its object.
  void Init(PoolSettingsManager* settings);

  // The pool named after `key`'s value in the container named after its
  // enumeration; null with an error when there is none.
  template <PoolKey K>
  Pool* GetPool(K key) const {
    return GetPool(PoolKeyContainer<K>(), Engine::EnumName(key));
  }
  Pool* GetPool(std::string_view containerKey, std::string_view poolKey) const;

  // A copy from that pool: the object itself or its component of class T.
  template <class T = Engine::GameObject, PoolKey K>
  T* GetElement(K key) const {
    Pool* pool = GetPool(key);
    return pool ? pool->Get<T>() : nullptr;
  }

  // Every handed-out copy of every managed pool goes back.
  void ReturnAll();

  void OnDestroy() override;

 private:
  void AddContainer(const PoolsContainer& container);

  std::map<std::string, PoolsGameplayData, std::less<>> _keyToPoolData;
  static inline Engine::Ref<PoolsManager> instance_;
};

}  // namespace Core
