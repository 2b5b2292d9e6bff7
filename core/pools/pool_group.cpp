/*
 * Builds one pool for each usable template in a list and later finds it by comparing template
 * names, not pointers. Create only stores the list and the count; the pools exist once Start has
 * run InitItems, so a search before that ends in an error and null. ReturnAll passes over pools
 * that are gone.
 */
#include "core/pools/pool_group.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Core {

PoolGroup* PoolGroup::Create(const std::vector<Engine::GameObject*>& prefabs, int initElementsCount,
                             const std::string& poolName) {
  Engine::GameObject* go = Engine::World::Get().CreateObject(poolName + "_Group");
  PoolGroup* group = go->AddComponent<PoolGroup>();
  group->_prefabs.assign(prefabs.begin(), prefabs.end());
  group->_initElementsCount = initElementsCount;
  return group;
}

void PoolGroup::Start() { InitItems(); }

void PoolGroup::InitItems() {
  for (const auto& prefab : _prefabs) {
    if (!prefab) {
      Engine::Log::Error("PoolGroup \"" + gameObject()->name() + "\": an empty template is skipped");
      continue;
    }
    // A template named Arrow gets a child object named Pool_Arrow, which makes its own advance
    // copies when it starts.
    _pools.emplace_back(Pool::Create(prefab.get(), _initElementsCount, "Pool_" + prefab->name(), transform(),
                                     PoolType::Default));
  }
}

Pool* PoolGroup::FindPool(const Engine::GameObject* prefab) const {
  if (prefab)
    for (const auto& pool : _pools)
      if (pool && pool->Prefab() && pool->Prefab()->name() == prefab->name()) return pool.get();
  Engine::Log::Error("PoolGroup \"" + gameObject()->name() + "\": no pool for the template \"" +
                     (prefab ? prefab->name() : std::string("none")) + "\"");
  return nullptr;
}

void PoolGroup::ReturnAll() {
  for (const auto& pool : _pools)
    if (pool) pool->ReturnAll();
}

}  // namespace Core
