#pragma once
// The world: every live object, the scenes that own them, the lifecycle calls
// and the frame loop.
//
// A frame runs: input hooks, fixed steps (FixedUpdate, then fixed hooks such
// as physics and contacts), Start of new behaviours, Update, routines, tween
// hooks, LateUpdate and late hooks, draw hooks, end-of-frame routines, and
// last the deferred destruction and any pending scene switch.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// Scene 0 holds the objects kept across scene loads.
inline constexpr int kPersistentScene = 0;

enum class FramePhase { Input, FixedStep, AfterRoutines, AfterLateUpdate, Draw, EndOfFrame };

class World {
 public:
  static World& Get();

  // --- objects -------------------------------------------------------------
  // A new active object in the active scene (or its parent's scene).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A prefab template: kept apart, copied by Instantiate, never run.
  GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
  // A new object in a given scene (content loading builds scenes this way).
  GameObject* CreateObjectIn(int scene, std::string name, Transform* parent = nullptr);
  // Adds a component of a reflected type; runs its Awake/OnEnable if the
  // object is live and active.
  Component* AddComponent(GameObject* object, std::unique_ptr<Component> component);

  // A copy of the hierarchy under `original` (a live object or a template);
  // references inside it point into the copy. The copy's root is named
  // "<name>(Clone)" and placed under `parent`, keeping its local pose unless
  // `worldPositionStays`.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
  GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // The component in the copy that corresponds to `original`.
  template <class T>
    requires std::is_base_of_v<Component, T>
  T* Instantiate(const T* original, Transform* parent = nullptr) {
    CopyContext map;
    InstantiateMapped(original->gameObject(), parent, false, map);
    return map.Map(const_cast<T*>(original));
  }

  // A copy made into a scene that is being built: no lifecycle calls until
  // the scene is activated. `map` receives original -> copy.
  GameObject* InstantiateIn(int scene, const GameObject* original, Transform* parent, CopyContext& map);
  // A copy that is itself a template (prefabs inside prefabs).
  GameObject* InstantiateTemplate(const GameObject* original, Transform* parent, CopyContext& map);

  // Destruction of an object (with its children) or a component is deferred
  // to the end of the frame, or to the first frame end `delay` seconds of
  // scaled time later.
  void Destroy(Object* target, float delay = 0.0f);
  // At once; only for code that owns the moment (tests, scene unloads).
  void DestroyImmediate(Object* target);
  void DontDestroyOnLoad(GameObject* object);

  // --- lookup --------------------------------------------------------------
  // Live active object by name, or by path "Root/Child/Leaf".
  GameObject* Find(std::string_view nameOrPath) const;
  // Live object by path, active or not.
  GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
  std::vector<GameObject*> RootObjects(int scene) const;
  std::vector<GameObject*> AllObjects() const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* go : objectsInOrder_)
      if (go && (includeInactive || go->activeInHierarchy()))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* go : objectsInOrder_)
      if (go && (includeInactive || go->activeInHierarchy()))
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
  }

  // --- scenes --------------------------------------------------------------
  // A new scene in the building state: its objects get no lifecycle calls
  // until ActivateScene.
  int BeginScene(std::string name);
  // Makes a built scene the active one and runs Awake and OnEnable on its
  // active objects in creation order; Start follows in the next Start phase.
  void ActivateScene(int scene);
  void UnloadScene(int scene);
  int activeScene() const { return activeScene_; }
  std::string SceneName(int scene) const;
  // Runs `action` at the end of this frame, after the deferred destruction.
  void AtEndOfFrame(std::function<void()> action);

  // --- frame loop ----------------------------------------------------------
  void RunFrame(float unscaledDelta);
  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int handle);
  // Destroys every object (live ones get OnDisable and OnDestroy) and clears
  // routines and time (tests, a new run).
  void Reset();

  // --- lifecycle plumbing used by objects ------------------------------------
  void OnActiveChanged(GameObject* object, bool wasActiveInHierarchy);
  void OnEnabledChanged(Behaviour* behaviour);
  bool IsLive(const GameObject* object) const;

 private:
  struct SceneRecord {
    int id;
    std::string name;
    bool building;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double due;
  };
  struct Hook {
    int handle;
    FramePhase phase;
    std::function<void()> fn;
  };

  GameObject* NewObject(std::string name, Transform* parent, int scene, bool isTemplate);
  GameObject* InstantiateMapped(const GameObject* original, Transform* parent, bool worldPositionStays,
                                CopyContext& map);
  // Copies the hierarchy and its fields; the copy is left staging.
  GameObject* CopyStaged(const GameObject* original, int scene, bool asTemplate, CopyContext& map);
  GameObject* CopyTree(const GameObject* src, Transform* parent, int scene, bool asTemplate, CopyContext& map,
                       std::vector<std::pair<const Component*, Component*>>& components);
  void Unstage(GameObject* root);
  const SceneRecord* FindScene(int id) const;
  bool RunsLifecycle(const GameObject* object) const;
  void Activate(GameObject* object);           // Awake + OnEnable over the subtree
  void AwakeAndEnable(Behaviour* behaviour);
  void Disable(Behaviour* behaviour);
  void DeactivateSubtree(GameObject* object);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  // Takes the objects of a going subtree, and their behaviours, out of the
  // object and frame lists in one pass over each list: a pass for each
  // object made the end of a level or of the world quadratic in its size.
  void RemoveFromLists(std::vector<GameObject*> gone);
  void RunHooks(FramePhase phase);
  void RunStarts();
  void FixedSteps();
  void EndFrame();
  // Files a new behaviour in the lists of the frame calls it has.
  void Enlist(Behaviour* behaviour);
  // Takes a going behaviour out of every list; the nulls it leaves are dropped later.
  void Unlist(Behaviour* behaviour);
  template <class F>
  void ForEachRunning(const std::vector<Behaviour*>& list, F&& f);

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> objectsInOrder_;  // creation order; null where removed
  // Behaviours with a FixedUpdate, an Update, a LateUpdate of their own:
  // creation order, null where removed.
  std::vector<Behaviour*> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<SceneRecord> scenes_{{kPersistentScene, "DontDestroyOnLoad", false}};
  std::vector<Hook> hooks_;
  int nextScene_ = 1;
  int activeScene_ = kPersistentScene;
  int nextHook_ = 1;
  double fixedAccumulator_ = 0.0;
  bool listsDirty_ = false;
};

// Shorthands for the calls the game makes everywhere.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
  return World::Get().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
  return World::Get().Instantiate(original, position, rotation, parent);
}
inline void Destroy(Object* target, float delay = 0.0f) { World::Get().Destroy(target, delay); }
inline void DontDestroyOnLoad(GameObject* object) { World::Get().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace Engine
