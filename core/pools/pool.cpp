#include "core/pools/pool.h"

#include "core/pools/particle_poolable_element.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Core {

// --- PoolableElement ---------------------------------------------------------

void PoolableElement::Return() {
  if (Core::Pool* pool = Pool()) pool->Return(gameObject());
}

// --- PooledSet ---------------------------------------------------------------

void PooledSet::Add(Engine::GameObject* copy) { items_[copy->instanceId()] = copy; }

bool PooledSet::MoveTo(PooledSet& to, const Engine::GameObject* copy) {
  auto it = items_.find(copy->instanceId());
  if (it == items_.end()) return false;
  bool live = it->second == copy;
  auto node = items_.extract(it);
  if (live) to.items_.insert(std::move(node));
  return live;
}

Engine::GameObject* PooledSet::MoveAnyTo(PooledSet& to) {
  while (!items_.empty()) {
    auto node = items_.extract(items_.begin());
    Engine::GameObject* copy = node.mapped().get();
    if (!copy) continue;  // destroyed elsewhere: forgotten
    to.items_.insert(std::move(node));
    return copy;
  }
  return nullptr;
}

std::vector<Engine::GameObject*> PooledSet::Live() const {
  std::vector<Engine::GameObject*> out;
  out.reserve(items_.size());
  for (const auto& [id, ref] : items_)
    if (ref) out.push_back(ref.get());
  return out;
}

// --- Pool --------------------------------------------------------------------

Pool* Pool::Create(Engine::GameObject* prefab, int initElementsCount, std::string poolName, Engine::Transform* parent,
                   PoolType type) {
  Engine::GameObject* go = Engine::World::Get().CreateObject(std::move(poolName), parent);
  Pool* pool = go->AddComponent<Pool>();
  pool->_prefab = prefab;
  pool->_initElementsCount = initElementsCount;
  pool->_poolContainerType = type;
  return pool;
}

void Pool::Start() { InitItems(); }

void Pool::InitItems() {
  for (int i = 0; i < _initElementsCount; ++i)
    if (!GetInstance(false)) return;
}

Engine::GameObject* Pool::Take() {
  Engine::GameObject* copy = _disabledItems.MoveAnyTo(_activeItems);
  if (!copy) return GetInstance(true);
  copy->SetActive(true);
  return copy;
}

Engine::GameObject* Pool::GetInstance(bool isActive) {
  if (!_prefab) {
    Engine::Log::Error("Pool \"" + gameObject()->name() + "\": no template to copy");
    return nullptr;
  }
  Engine::GameObject* copy = Engine::World::Get().Instantiate(_prefab.get(), transform());
  // Named before the element is added, so the element carries the name too.
  std::string name = "Pooled_" + _prefab->name() + "_" + std::to_string(_allItems.size());
  copy->SetName(name);
  copy->transform()->SetName(name);
  PoolableElement* element = _poolContainerType == PoolType::Particle ? copy->AddComponent<ParticlePoolableElement>()
                                                                       : copy->AddComponent<PoolableElement>();
  element->SetPool(this);
  _goToPoolableElement[copy->instanceId()] = element;
  _allItems.Add(copy);
  (isActive ? _activeItems : _disabledItems).Add(copy);
  if (copy->activeSelf() != isActive) copy->SetActive(isActive);
  return copy;
}

void Pool::Return(Engine::GameObject* go) {
  if (!go || !_activeItems.MoveTo(_disabledItems, go)) return;
  if (go->activeSelf()) go->SetActive(false);
  go->transform()->SetParent(transform());
  auto it = _goToPoolableElement.find(go->instanceId());
  if (it != _goToPoolableElement.end() && it->second) it->second->OnReturned.Invoke();
}

void Pool::ReturnAll() {
  for (Engine::GameObject* copy : _activeItems.Live()) Return(copy);
}

}  // namespace Core
