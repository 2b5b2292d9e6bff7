/*
 * Turns the container assets of one resource folder into live pools and finds them again by two
 * names, first the container's and then the pool's. Init has to run before any search: it claims
 * the single instance, loads the assets and has AddContainer make a holder object with the pools
 * beneath it. GetPool only searches the resulting maps and creates nothing.
 */
#include "core/pools/pools_manager.h"

#include "core/settings/service.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Core {

void PoolsGameplayData::CreatePool(const std::string& key, const std::string& name, Engine::GameObject* prefab,
                                   int initCount, Engine::Transform* parent) {
  if (Pools.count(key)) {
    Engine::Log::Error("PoolsManager: a second pool \"" + key + "\" in one container is ignored");
    return;
  }
  Pools[key] = Pool::Create(prefab, initCount, name, parent, PoolContainerType);
}

void PoolsManager::Init(PoolSettingsManager*) {
  // A manager refused here returns before loading, so it builds no second set of pools.
  if (!RegisterService(this, instance_)) return;
  Engine::ContentErrors errors;
  for (Engine::Object* asset : Engine::Content::LoadAll("Core", errors))
    if (auto* container = dynamic_cast<PoolsContainer*>(asset)) AddContainer(*container);
  for (const std::string& line : errors.lines) Engine::Log::Error(line);
}

void PoolsManager::OnDestroy() { UnregisterService(this, instance_); }

// A container is named after its file, so two in one folder never share a name.
void PoolsManager::AddContainer(const PoolsContainer& container) {
  const std::string& key = container.name();
  Engine::GameObject* holder = Engine::World::Get().CreateObject(key, transform());
  PoolsGameplayData& data = _keyToPoolData[key];
  // Set before the loop, because CreatePool passes this type on to every pool; until then it is
  // Default.
  data.PoolContainerType = container.PoolControllerType;
  for (const PoolsContainerData& d : container.Datas)
    data.CreatePool(d.PoolName, d.PoolName, d.PoolPrefab.get(), d.InitCount, holder->transform());
}

Pool* PoolsManager::GetPool(std::string_view containerKey, std::string_view poolKey) const {
  // The maps compare with std::less<>, so a string_view is looked up without building a string.
  auto container = _keyToPoolData.find(containerKey);
  if (container == _keyToPoolData.end()) {
    Engine::Log::Error("PoolsManager: no pool container \"" + std::string(containerKey) + "\"");
    return nullptr;
  }
  auto pool = container->second.Pools.find(poolKey);
  // An entry whose pool object has been destroyed counts the same as a missing name.
  if (pool == container->second.Pools.end() || !pool->second) {
    Engine::Log::Error("PoolsManager: no pool \"" + std::string(poolKey) + "\" in the container \"" +
                       std::string(containerKey) + "\"");
    return nullptr;
  }
  return pool->second.get();
}

void PoolsManager::ReturnAll() {
  for (auto& [key, data] : _keyToPoolData)
    for (auto& [name, pool] : data.Pools)
      if (pool) pool->ReturnAll();
}

}  // namespace Core
