/*
 * Keeps copies of a prefab for reuse, moving them between an idle and an active set. Take hands
 * out an idle copy or makes a new one; Return deactivates the copy, puts it back under the pool
 * and tells the element's listeners. Membership in the active set decides whether a Return counts,
 * so returning a copy twice in a row does nothing the second time.
 */
#include "core/pools/pool.h"

#include "core/pools/particle_poolable_element.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace Core {

// --- PoolableElement ---------------------------------------------------------

void PoolableElement::Return() {
  if (Core::Pool* pool = Pool()) pool->Return(gameObject());
}

// --- PooledSet ---------------------------------------------------------------

void PooledSet::Add(Engine::GameObject* copy) { items_.push_back({copy->instanceId(), copy}); }

bool PooledSet::MoveTo(PooledSet& to, const Engine::GameObject* copy) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [id = copy->instanceId()](const Member& m) { return m.id == id; });
  if (it == items_.end()) return false;
  Member member = std::move(*it);
  items_.erase(it);
  // An entry matched by id whose reference no longer gives this copy is erased but not passed on,
  // and the false result makes Return stop.
  const bool live = member.copy == copy;
  if (live) to.items_.push_back(std::move(member));
  return live;
}

Engine::GameObject* PooledSet::MoveLastTo(PooledSet& to) {
  // Taken from the back, so the copy returned latest goes out first and no entries need shifting.
  while (!items_.empty()) {
    Member member = std::move(items_.back());
    items_.pop_back();
    Engine::GameObject* copy = member.copy.get();
    if (!copy) continue;  // destroyed elsewhere: forgotten
    to.items_.push_back(std::move(member));
    return copy;
  }
  return nullptr;
}

std::vector<Engine::GameObject*> PooledSet::Live() const {
  std::vector<Engine::GameObject*> out;
  out.reserve(items_.size());
  for (const Member& m : items_)
    if (m.copy) out.push_back(m.copy.get());
  return out;
}

void PooledSet::Reserve(size_t count) {
  // Asking for at least double keeps repeated calls cheap: at capacity 8, a count of 9 reserves
  // 16, so the next few copies need no new allocation.
  if (items_.capacity() < count) items_.reserve(std::max(count, 2 * items_.capacity()));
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
  // A null result means there is no template, which further rounds would not change, so the loop
  // ends after one logged error.
  for (int i = 0; i < _initElementsCount; ++i)
    if (!GetInstance(false)) return;
}

void Pool::Reserve(int idleCount) {
  while (int(_disabledItems.size()) < idleCount)
    if (!GetInstance(false)) return;
}

Engine::GameObject* Pool::Take() {
  Engine::GameObject* copy = _disabledItems.MoveLastTo(_activeItems);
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
  // Both sets get room for every copy made, so later moves between them in Take and Return need no
  // allocation.
  _activeItems.Reserve(_allItems.size());
  _disabledItems.Reserve(_allItems.size());
  (isActive ? _activeItems : _disabledItems).Add(copy);
  if (copy->activeSelf() != isActive) copy->SetActive(isActive);
  return copy;
}

void Pool::Return(Engine::GameObject* go) {
  // The copy leaves the active set before anything else happens, so a nested Return from a
  // listener finds nothing to move and ends here.
  if (!go || !_activeItems.MoveTo(_disabledItems, go)) return;
  if (go->activeSelf()) go->SetActive(false);
  go->transform()->SetParent(transform());
  auto it = _goToPoolableElement.find(go->instanceId());
  if (it != _goToPoolableElement.end() && it->second) it->second->OnReturned.Invoke();
}

void Pool::ReturnAll() {
  // Live gives a separate list, which matters because each Return erases from _activeItems while
  // the loop runs.
  for (Engine::GameObject* copy : _activeItems.Live()) Return(copy);
}

}  // namespace Core
