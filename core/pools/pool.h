#pragma once
// Object pools: a Pool owns every copy of one template object, hands copies
// out and takes them back. A returned copy is hidden under the pool instead
// of being destroyed, and a pool never shrinks, so projectiles, effects,
// sounds and road props cost their creation only once.
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Core {

class Pool;

// Which element component a pool's copies get.
enum class PoolType { Default = 0, Particle = 1 };
TW_ENUM(PoolType, Default, Particle)

// Carried by every pooled copy: the way back to its pool.
class PoolableElement : public Engine::Behaviour {
  TW_REFLECT(PoolableElement, Engine::Behaviour)
 public:
  Core::Pool* Pool() const { return _pool.get(); }
  void SetPool(Core::Pool* pool) { _pool = pool; }
  // Raised each time the copy goes back to its pool.
  Engine::Event<> OnReturned;
  // Hands the copy back; nothing happens once its pool is gone.
  void Return();

 private:
  Engine::Ref<Core::Pool> _pool;
};

// Pooled copies by identity, held weakly: a copy destroyed behind the pool's
// back (with the level it was moved into) reads as gone instead of dangling.
// Each set has room for every copy of its pool, so moving copies between
// sets allocates nothing.
class PooledSet {
 public:
  void Add(Engine::GameObject* copy);
  // Moves the copy into `to`; false when it is no live member.
  bool MoveTo(PooledSet& to, const Engine::GameObject* copy);
  // Moves the live member that came in last into `to` and returns it; null
  // when none is left. A pool thus hands out the copy returned last.
  Engine::GameObject* MoveLastTo(PooledSet& to);
  // The live members, in the order they came in.
  std::vector<Engine::GameObject*> Live() const;
  // Room for `count` members.
  void Reserve(size_t count);
  // Members added and not moved out, live or not.
  size_t size() const { return items_.size(); }

 private:
  struct Member {
    uint64_t id = 0;
    Engine::Ref<Engine::GameObject> copy;
  };
  std::vector<Member> items_;
};

// The most copies content may ask a pool to make in advance: far more than
// any level holds at once, few enough that making them ends.
constexpr int kMaxInitElementsCount = 1000;

class Pool : public Engine::Behaviour {
  TW_REFLECT(Pool, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_poolContainerType", _poolContainerType);
    v("_prefab", _prefab);
    v("_initElementsCount", _initElementsCount, Engine::FieldRange{0, kMaxInitElementsCount});
  }

  // A new object named `poolName` under `parent` (null: the scene root)
  // carrying a pool of `prefab`. Its advance copies appear when it starts,
  // before its first frame.
  static Pool* Create(Engine::GameObject* prefab, int initElementsCount, std::string poolName,
                      Engine::Transform* parent, PoolType type);

  // An idle copy, or a new one; activated before `onBeforeEnable` (despite
  // its name) is called with the result. T is the object itself or a
  // component class of the template (null when the copy has none). Null
  // with an error when the pool has no template.
  template <class T = Engine::GameObject>
  T* Get(std::type_identity_t<std::function<void(T*)>> onBeforeEnable = {}) {
    Engine::GameObject* copy = Take();
    if (!copy) return nullptr;
    T* result;
    if constexpr (std::is_same_v<T, Engine::GameObject>)
      result = copy;
    else
      result = copy->GetComponent<T>();
    if (onBeforeEnable) onBeforeEnable(result);
    return result;
  }

  // Hides a handed-out copy under the pool and raises its OnReturned; null,
  // idle and foreign objects are ignored.
  void Return(Engine::GameObject* go);
  // Every copy handed out when the call began; OnReturned handlers may call
  // back into the pool.
  void ReturnAll();
  // Makes the advance copies, hidden. Also run when the pool starts, so a
  // call before that doubles the count.
  void InitItems();
  // Makes hidden copies until at least `idleCount` are idle, so that the
  // next `idleCount` Gets copy nothing: a level warms the pools it will
  // draw from while it is built, not in the middle of play.
  void Reserve(int idleCount);
  Engine::GameObject* Prefab() const { return _prefab.get(); }

  void Start() override;

 private:
  Engine::GameObject* Take();
  Engine::GameObject* GetInstance(bool isActive);

  PoolType _poolContainerType = PoolType::Default;
  Engine::Ref<Engine::GameObject> _prefab;
  int _initElementsCount = 0;
  // Every copy is in _allItems and in exactly one of the other two sets.
  PooledSet _allItems;
  PooledSet _activeItems;
  PooledSet _disabledItems;
  std::unordered_map<uint64_t, Engine::Ref<PoolableElement>> _goToPoolableElement;
};

}  // namespace Core
