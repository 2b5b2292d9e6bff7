/*
 * Owns the game objects, drives their lifecycle calls and runs the frame. objects_ holds ownership
 * while the ordered lists hold plain pointers, so destruction writes null into those lists and the
 * gaps are closed later, when no loop is walking them. RunsLifecycle gates Awake, OnEnable,
 * OnDisable and OnDestroy, which keeps templates, staged copies and scenes still being built
 * silent. A copy is made in stages: build the tree, copy the fields, place the root, then unstage
 * and activate. RunFrame advances the clocks first and ends with the queued destruction.
 */
#include "platform/engine/world.h"

#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

namespace Engine {

namespace {
// Visits a parent before its children. The child list is read after f has run on the parent, so f
// must not free the objects being walked; DestroyNow collects its subtree first for this reason.
template <class F>
void ForSubtree(GameObject* root, F&& f) {
  f(root);
  // By index, without a copy: activation runs often and must not allocate.
  const auto& children = root->transform()->children();
  for (size_t i = 0; i < children.size(); ++i) ForSubtree(children[i]->gameObject(), f);
}
}  // namespace

World& World::Get() {
  // Never destroyed: at exit, components must not outlive the registries
  // (cameras, canvases, sources) they leave when they go.
  static World* world = new World();
  return *world;
}

// --- creation ------------------------------------------------------------------

GameObject* World::NewObject(std::string name, Transform* parent, int scene, bool isTemplate) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->SetName(std::move(name));
  go->isTemplate_ = isTemplate;
  // A parent's scene wins over the scene argument, so a hierarchy starts out in one scene.
  go->scene_ = parent ? parent->gameObject()->scene_ : scene;
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = go;
  transform->SetName(go->name());
  go->transform_ = transform.get();
  go->components_.push_back(std::move(transform));
  objects_.emplace(go, std::move(owned));
  // Templates are owned by objects_ but stay out of this list, which is why the lookups and
  // RootObjects do not return them.
  if (!isTemplate) objectsInOrder_.push_back(go);
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  return go;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, activeScene_, false);
}

GameObject* World::CreateObjectIn(int scene, std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, scene, false);
}

GameObject* World::CreateTemplate(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, kPersistentScene, true);
}

// The component is attached and named before any lifecycle call, so its Awake can already use its
// object. On a staged copy or in a scene being built it is only enlisted; started_ then keeps the
// frame calls away until its Start has run.
Component* World::AddComponent(GameObject* object, std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = object;
  c->SetName(object->name());
  object->components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    if (!object->isTemplate_) Enlist(b);
    if (RunsLifecycle(object) && object->activeInHierarchy()) AwakeAndEnable(b);
  }
  return c;
}

// --- Instantiate ---------------------------------------------------------------

GameObject* World::CopyTree(const GameObject* src, Transform* parent, int scene, bool asTemplate, CopyContext& map,
                            std::vector<std::pair<const Component*, Component*>>& components) {
  GameObject* go = NewObject(src->name(), parent, scene, asTemplate);
  // Set before the first AddComponent below, or a copied behaviour would get Awake while its
  // fields still hold their defaults.
  go->staging_ = true;
  go->tag_ = src->tag_;
  go->layer_ = src->layer_;
  go->activeSelf_ = src->activeSelf_;
  // NewObject took over the parent's state alone; this brings in the activeSelf_ just copied.
  go->RefreshActiveInHierarchy();
  const Transform* st = src->transform_;
  go->transform_->localPosition_ = st->localPosition_;
  go->transform_->localRotation_ = st->localRotation_;
  go->transform_->localScale_ = st->localScale_;
  go->transform_->Invalidate();
  map.remap[src] = go;
  map.remap[st] = go->transform_;
  for (const auto& comp : src->components_) {
    // NewObject has already made the transform, and its pose was copied above.
    if (comp.get() == st) continue;
    const TypeInfo& type = comp->type();
    // A component that cannot be created is logged and left out; the rest of the tree is still
    // copied, and the map gets no entry for it.
    if (!type.create) {
      Log::Error("cannot copy component " + type.name + " of \"" + src->name() + "\"");
      continue;
    }
    std::unique_ptr<Object> made = type.create();
    Component* copy = AddComponent(go, std::unique_ptr<Component>(static_cast<Component*>(made.release())));
    map.remap[comp.get()] = copy;
    components.emplace_back(comp.get(), copy);
  }
  for (const Transform* child : st->children_) CopyTree(child->gameObject(), go->transform_, scene, asTemplate, map, components);
  return go;
}

GameObject* World::CopyStaged(const GameObject* original, int scene, bool asTemplate, CopyContext& map) {
  std::vector<std::pair<const Component*, Component*>> components;
  GameObject* root = CopyTree(original, nullptr, scene, asTemplate, map, components);
  // Fields are copied only once the whole tree exists. By then the map knows every copied object
  // and component, so a reference from the first child to the last can be turned to its copy.
  for (auto& [src, dst] : components) src->type().copy(*dst, *src, map);
  root->SetName(original->name() + "(Clone)");
  root->transform_->SetName(root->name());
  return root;
}

void World::Unstage(GameObject* root) {
  // The whole subtree leaves staging before the first Awake, so an Awake that reaches into a child
  // finds it live too.
  ForSubtree(root, [](GameObject* go) { go->staging_ = false; });
  if (RunsLifecycle(root) && root->activeInHierarchy()) Activate(root);
}

GameObject* World::InstantiateMapped(const GameObject* original, Transform* parent, bool worldPositionStays,
                                     CopyContext& map) {
  if (!original) return nullptr;
  GameObject* root = CopyStaged(original, activeScene_, false, map);
  if (parent) {
    Vector3 p = original->transform_->position();
    Quaternion r = original->transform_->rotation();
    // Attaching keeps the local pose, so the world pose has to be written after it; written
    // before, it would be shifted by the parent. Unstage comes last so that Awake sees the final
    // parent and pose.
    root->transform_->SetParent(parent, false);
    if (worldPositionStays) {  // the copy keeps the original's world pose
      root->transform_->SetPosition(p);
      root->transform_->SetRotation(r);
    }
  }
  Unstage(root);
  return root;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  CopyContext map;
  return InstantiateMapped(original, parent, worldPositionStays, map);
}

GameObject* World::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
  if (!original) return nullptr;
  // Placed before its Awake runs, so Awake sees the final pose.
  CopyContext map;
  GameObject* root = CopyStaged(original, activeScene_, false, map);
  if (parent) root->transform_->SetParent(parent, false);
  root->transform_->SetPosition(position);
  root->transform_->SetRotation(rotation);
  Unstage(root);
  return root;
}

GameObject* World::InstantiateIn(int scene, const GameObject* original, Transform* parent, CopyContext& map) {
  if (!original) return nullptr;
  GameObject* root = CopyStaged(original, scene, false, map);
  // Drops the "(Clone)" suffix that CopyStaged added, so that lookups by path match the original's
  // name.
  root->SetName(original->name());
  root->transform_->SetName(original->name());
  if (parent) root->transform_->SetParent(parent, false);
  // Only the flags are cleared here. Activation is left to ActivateScene, which walks the scene
  // from its roots.
  ForSubtree(root, [](GameObject* go) { go->staging_ = false; });
  return root;
}

GameObject* World::InstantiateTemplate(const GameObject* original, Transform* parent, CopyContext& map) {
  if (!original) return nullptr;
  GameObject* root = CopyStaged(original, kPersistentScene, true, map);
  root->SetName(original->name());
  root->transform_->SetName(original->name());
  if (parent) root->transform_->SetParent(parent, false);
  ForSubtree(root, [](GameObject* go) { go->staging_ = false; });
  return root;
}

// --- lifecycle -----------------------------------------------------------------

const World::SceneRecord* World::FindScene(int id) const {
  for (const auto& s : scenes_)
    if (s.id == id) return &s;
  return nullptr;
}

// An object whose scene has no record counts as not running, so a scene's record must outlive the
// teardown of its objects.
bool World::RunsLifecycle(const GameObject* object) const {
  if (object->isTemplate_ || object->staging_) return false;
  const SceneRecord* scene = FindScene(object->scene_);
  return scene && !scene->building;
}

// The address is looked up in objects_ before RunsLifecycle reads through it, so the order of
// these tests matters.
bool World::IsLive(const GameObject* object) const { return object && objects_.count(object) && RunsLifecycle(object); }

// Brings a behaviour up to date and may be called repeatedly: the flags let Awake run once and
// OnEnable once per enabling. Each flag is set before its call, so a call that leads back here
// does not repeat it. A disabled behaviour on an active object still gets Awake.
void World::AwakeAndEnable(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!b->awoken_) {
    b->awoken_ = true;
    b->Awake();
  }
  // Read after Awake, which may have disabled the behaviour or deactivated its object.
  if (b->enabled_ && !b->enableCalled_ && go->activeInHierarchy()) {
    b->enableCalled_ = true;
    b->OnEnable();
  }
  // Queued even while disabled; RunStarts keeps the entry until the behaviour is active and
  // enabled.
  if (!b->started_ && std::find(pendingStart_.begin(), pendingStart_.end(), b) == pendingStart_.end())
    pendingStart_.push_back(b);
}

// Does nothing unless OnEnable has run, so the two calls stay paired however many paths lead here.
void World::Disable(Behaviour* b) {
  if (!b->enableCalled_) return;
  b->enableCalled_ = false;
  b->OnDisable();
}

void World::Activate(GameObject* root) {
  ForSubtree(root, [this](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Awake may add components and so move the vector's storage; an index survives that where an
    // iterator would not.
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) AwakeAndEnable(b);
  });
}

// Does not test activity, because the objects may already have turned inactive when this runs;
// Disable skips those that were never enabled. Routines stop here, whereas clearing enabled_
// alone, through OnEnabledChanged, leaves them running.
void World::DeactivateSubtree(GameObject* root) {
  ForSubtree(root, [this](GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
        Disable(b);
        Routines::StopAll(b);
      }
  });
}

void World::OnActiveChanged(GameObject* object, bool wasActive) {
  if (!RunsLifecycle(object)) return;
  bool now = object->activeInHierarchy();
  if (!wasActive && now)
    Activate(object);
  else if (wasActive && !now)
    DeactivateSubtree(object);
}

void World::OnEnabledChanged(Behaviour* b) {
  GameObject* go = b->gameObject();
  // On an inactive object nothing is called now; Activate reads enabled_ when the object comes
  // back.
  if (!RunsLifecycle(go) || !go->activeInHierarchy()) return;
  if (b->enabled_)
    AwakeAndEnable(b);
  else
    Disable(b);
}

// --- destruction -------------------------------------------------------------

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Error("a Transform cannot be destroyed; destroy its object instead");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target); go && delay <= 0.0f) go->destroyQueued_ = true;
  // The due time is in scaled seconds, and a negative delay counts as zero. Called at 10.0 with a
  // delay of 0.5, the entry is due at 10.5 and goes at the end of the first frame whose clock has
  // reached that; with timeScale at 0 it waits.
  pendingDestroy_.push_back({Ref<Object>(target), Time::timeAsDouble + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* target) {
  if (!target) return;
  if (auto* go = dynamic_cast<GameObject*>(target))
    DestroyNow(go);
  else if (auto* c = dynamic_cast<Component*>(target); c && !dynamic_cast<Transform*>(c))
    DestroyComponentNow(c);
}

// Takes the vector by value because it sorts it, leaving the caller's order alone. Entries become
// null instead of being erased, so a loop now walking a list keeps its indexes. The objects must
// still exist, since their components are read here.
void World::RemoveFromLists(std::vector<GameObject*> gone) {
  std::vector<Behaviour*> behaviours;
  for (GameObject* go : gone)
    for (auto& c : go->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
  std::sort(gone.begin(), gone.end(), std::less<>());
  std::sort(behaviours.begin(), behaviours.end(), std::less<>());
  auto scrub = [](auto& list, const auto& sorted) {
    for (auto& entry : list)
      if (entry && std::binary_search(sorted.begin(), sorted.end(), entry, std::less<>())) entry = nullptr;
  };
  scrub(objectsInOrder_, gone);
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &pendingStart_}) scrub(*list, behaviours);
  listsDirty_ = true;
}

// The order matters: OnDisable across the subtree, then OnDestroy, then detaching from the parent,
// then clearing the lists, and freeing last. An object no longer in objects_ is ignored, so a
// second destroy of it does nothing.
void World::DestroyNow(GameObject* object) {
  if (!objects_.count(object)) return;
  bool live = RunsLifecycle(object);
  if (live && object->activeInHierarchy()) DeactivateSubtree(object);
  std::vector<GameObject*> subtree;
  // Collected up front, because freeing an object also frees the child list a walk would be
  // reading.
  ForSubtree(object, [&](GameObject* go) { subtree.push_back(go); });
  if (live)
    for (GameObject* go : subtree)
      for (size_t i = 0; i < go->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
          // An inactive root skipped DeactivateSubtree above, so routines are stopped here as
          // well. OnDestroy goes only to behaviours that had their Awake.
          Routines::StopAll(b);
          if (b->awoken_) b->OnDestroy();
        }
  if (Transform* parent = object->transform_->parent_) std::erase(parent->children_, object->transform_);
  RemoveFromLists(subtree);
  for (GameObject* go : subtree) objects_.erase(go);
}

void World::DestroyComponentNow(Component* component) {
  GameObject* go = component->gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(component)) {
    if (RunsLifecycle(go)) {
      Disable(b);
      Routines::StopAll(b);
      if (b->awoken_) b->OnDestroy();
    }
    // Must come before the erase below, which frees the component.
    Unlist(b);
    listsDirty_ = true;
  }
  std::erase_if(go->components_, [component](const auto& c) { return c.get() == component; });
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Starts from the root, so passing a child moves its whole hierarchy to the persistent scene.
  ForSubtree(object->transform_->root()->gameObject(), [](GameObject* go) { go->scene_ = kPersistentScene; });
}

// --- lookup ------------------------------------------------------------------

GameObject* World::FindByPath(std::string_view path, bool includeInactive) const {
  // "UI/Panel/Title" splits into the root name "UI" and the rest "Panel/Title"; without a slash
  // the whole path is the root name.
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (GameObject* go : objectsInOrder_) {
    if (!go || go->transform_->parent_ || go->name() != rootName || !RunsLifecycle(go)) continue;
    // When several roots share the name, one that lacks the rest of the path is passed over and
    // the search goes on.
    Transform* t = slash == std::string_view::npos ? go->transform_ : go->transform_->Find(path.substr(slash + 1));
    if (t && (includeInactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
  }
  return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return FindByPath(nameOrPath, false);
  for (GameObject* go : objectsInOrder_)
    if (go && go->name() == nameOrPath && RunsLifecycle(go) && go->activeInHierarchy()) return go;
  return nullptr;
}

// Returns a snapshot, so callers can activate or destroy objects while going through it.
std::vector<GameObject*> World::RootObjects(int scene) const {
  std::vector<GameObject*> out;
  for (GameObject* go : objectsInOrder_)
    if (go && !go->transform_->parent_ && go->scene_ == scene) out.push_back(go);
  return out;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* go : objectsInOrder_)
    if (go) out.push_back(go);
  return out;
}

// --- scenes --------------------------------------------------------------------

int World::BeginScene(std::string name) {
  // Reset does not turn this counter back, so an id kept from before a Reset cannot name a newer
  // scene.
  int id = nextScene_++;
  scenes_.push_back({id, std::move(name), true});
  return id;
}

void World::ActivateScene(int scene) {
  for (auto& s : scenes_)
    if (s.id == scene) s.building = false;
  // Set before any Awake, so objects created there without a parent land in the new scene. The
  // building flag must be cleared first too, as RunsLifecycle would otherwise hold back those
  // calls.
  activeScene_ = scene;
  for (GameObject* root : RootObjects(scene))
    if (root->activeInHierarchy()) Activate(root);
}

void World::UnloadScene(int scene) {
  if (scene == kPersistentScene) return;
  // Comes before the record is erased; without the record RunsLifecycle is false and OnDisable and
  // OnDestroy would be skipped.
  for (GameObject* root : RootObjects(scene)) DestroyNow(root);
  std::erase_if(scenes_, [scene](const SceneRecord& s) { return s.id == scene; });
  if (activeScene_ == scene) activeScene_ = kPersistentScene;
}

std::string World::SceneName(int scene) const {
  const SceneRecord* s = FindScene(scene);
  return s ? s->name : std::string();
}

void World::AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

// --- frame loop ----------------------------------------------------------------

int World::AddHook(FramePhase phase, std::function<void()> hook) {
  // The hook is stored under the same number that is returned. Hooks of one phase run in the order
  // they were added.
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  return nextHook_++;
}

void World::RemoveHook(int handle) {
  std::erase_if(hooks_, [handle](const Hook& h) { return h.handle == handle; });
}

void World::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) hooks_[i].fn();
}

// Sorts a behaviour into the frame lists by what its type record declares, so a type without an
// Update costs nothing in that loop.
void World::Enlist(Behaviour* b) {
  const TypeInfo& type = b->type();
  // A subclass without a record of its own reads its base's, which cannot
  // speak for its overrides: it gets every call.
  const bool ownRecord = type.cppType && *type.cppType == typeid(*b);
  if (!ownRecord || type.ownsFixedUpdate) fixedUpdaters_.push_back(b);
  if (!ownRecord || type.ownsUpdate) updaters_.push_back(b);
  if (!ownRecord || type.ownsLateUpdate) lateUpdaters_.push_back(b);
}

void World::Unlist(Behaviour* b) {
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &pendingStart_})
    std::replace(list->begin(), list->end(), b, static_cast<Behaviour*>(nullptr));
}

// Calls f on behaviours that have had Start and are enabled and active. The state is read just
// before each call, so one behaviour can disable or destroy a later one in the same pass; a
// destroyed one shows up as null.
template <class F>
void World::ForEachRunning(const std::vector<Behaviour*>& list, F&& f) {
  const size_t count = list.size();  // behaviours added now start next frame
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && b->enabled_ && b->gameObject()->activeInHierarchy()) f(b);
  }
}

void World::RunStarts() {
  // The size is read anew each time, so behaviours that a Start brings in get their own Start in
  // this same phase.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
  std::erase_if(pendingStart_, [](Behaviour* b) { return !b || b->started_; });
}

// Turns a varying frame time into whole fixed steps and carries the remainder over. With a step of
// 0.02, a frame of 0.05 runs two steps and keeps 0.01; the next 0.05 makes 0.06 and runs three.
// The small tolerance stops rounding from pushing a step that is just due into the next frame.
void World::FixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  const float frameDelta = Time::deltaTime;
  while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    // Code inside a step reads the fixed step as deltaTime; the frame's own value is put back
    // after each step.
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    ForEachRunning(fixedUpdaters_, [](Behaviour* b) { b->FixedUpdate(); });
    RunHooks(FramePhase::FixedStep);
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
  }
}

void World::EndFrame() {
  // Walked by index because OnDestroy may queue more; an entry already due is then handled in this
  // same pass.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    if (pendingDestroy_[i].due > Time::timeAsDouble + 1e-9) continue;
    Object* target = pendingDestroy_[i].target.get();
    // Emptied before the destruction, which marks the entry as handled for the erase below.
    pendingDestroy_[i].target.Reset();
    if (auto* go = dynamic_cast<GameObject*>(target))
      DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(target))
      DestroyComponentNow(c);
  }
  std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return !p.target; });
  if (listsDirty_) {
    std::erase(objectsInOrder_, nullptr);
    // pendingStart_ is absent because RunStarts drops its own nulls.
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase(*list, nullptr);
    listsDirty_ = false;
  }
  if (!endOfFrame_.empty()) {
    // Moved out first, so an action that queues another defers it to the end of the next frame.
    auto actions = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& action : actions) action();
  }
}

void World::RunFrame(float unscaledDelta) {
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTimeAsDouble += unscaledDelta;
  Time::unscaledTime = float(Time::unscaledTimeAsDouble);
  // The cap applies before the scale: a 0.5 second frame at timeScale 0.5 gives 1/3 * 0.5, about
  // 0.167. The unscaled clocks still advance by the full 0.5.
  Time::deltaTime = std::min(unscaledDelta, Time::maximumDeltaTime) * Time::timeScale;
  Time::timeAsDouble += Time::deltaTime;
  Time::time = float(Time::timeAsDouble);
  ++Time::frameCount;

  RunHooks(FramePhase::Input);
  // Runs before RunStarts, so a behaviour's first FixedUpdate comes in a later frame than its
  // Start, while its first Update can follow in the same one.
  FixedSteps();
  RunStarts();
  ForEachRunning(updaters_, [](Behaviour* b) { b->Update(); });
  Routines::RunPhase(Routines::Phase::Normal);
  RunHooks(FramePhase::AfterRoutines);
  ForEachRunning(lateUpdaters_, [](Behaviour* b) { b->LateUpdate(); });
  RunHooks(FramePhase::AfterLateUpdate);
  RunHooks(FramePhase::Draw);
  Routines::RunPhase(Routines::Phase::EndOfFrame);
  EndFrame();
}

void World::Reset() {
  // Live objects go the usual way, so services clear their instances.
  for (GameObject* go : AllObjects())
    if (objects_.count(go) && !go->transform_->parent_) DestroyNow(go);
  Routines::Clear();
  // Frees what the loop above did not reach, such as templates, which AllObjects leaves out.
  objects_.clear();
  objectsInOrder_.clear();
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  pendingStart_.clear();
  pendingDestroy_.clear();
  endOfFrame_.clear();
  // Only the persistent scene remains. Hooks are not cleared, so those registered before a Reset
  // keep running after it.
  scenes_ = {{kPersistentScene, "DontDestroyOnLoad", false}};
  activeScene_ = kPersistentScene;
  fixedAccumulator_ = 0.0;
  listsDirty_ = false;
  Time::Reset();
}

}  // namespace Engine
