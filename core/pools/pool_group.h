#pragma once
// One pool per template of a list, under one object: for spawners that
// choose among several templates and ask for a copy of the chosen one.
#include "core/pools/pool.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace Core {

class PoolGroup : public Engine::Behaviour {
  TW_REFLECT(PoolGroup, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_prefabs", _prefabs);
    v("_initElementsCount", _initElementsCount, Engine::FieldRange{0, kMaxInitElementsCount});
  }

  // A new object named `poolName` + "_Group" at the scene root carrying the
  // group; its pools appear when it starts.
  static PoolGroup* Create(const std::vector<Engine::GameObject*>& prefabs, int initElementsCount,
                           const std::string& poolName);

  // One pool "Pool_" + template name per template, under the group. Also run
  // when the group starts.
  void InitItems();
  void Start() override;

  // A copy from the first pool whose template has the name of `prefab`; null
  // with an error when there is none.
  template <class T = Engine::GameObject>
  T* Get(const Engine::GameObject* prefab, std::type_identity_t<std::function<void(T*)>> callback = {}) {
    Pool* pool = FindPool(prefab);
    return pool ? pool->Get<T>(std::move(callback)) : nullptr;
  }
  void ReturnAll();

 private:
  Pool* FindPool(const Engine::GameObject* prefab) const;

  std::vector<Engine::Ref<Engine::GameObject>> _prefabs;
  int _initElementsCount = 0;
  std::vector<Engine::Ref<Pool>> _pools;
};

}  // namespace Core
