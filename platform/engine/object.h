#pragma once
// The object model: objects with names, tags, layers and an active flag, a
// transform hierarchy, and the components they carry. Scenes own objects,
// objects own components; references between them that designers make are
// weak (`Ref<T>`) and read empty once the target is destroyed.
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

class Object;
class GameObject;
class Component;
class Transform;
class Collider;
class LoadContext;
struct Collision;
struct TypeInfo;

namespace TypeDetail {
// True when `info` was made for exactly the class `type` (not inherited from a base).
bool IsOwnType(const TypeInfo& info, const std::type_info& type);
bool IsA(const TypeInfo& type, const TypeInfo& base);
}  // namespace TypeDetail

template <class T>
concept ReflectedComponent = requires { T::StaticType(); };

// Shared by an object and every Ref to it; cleared when the object goes.
struct ObjectLife {
  Object* object = nullptr;
};

// Anything a designer reference can point at: objects, components, assets.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  uint64_t instanceId() const { return instanceId_; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  // The reflected type, for content loading, copying and error messages.
  virtual const TypeInfo& type() const = 0;

 private:
  std::string name_;
  uint64_t instanceId_;
  std::shared_ptr<ObjectLife> life_;
};

// A weak reference. Reads as empty once the target has been destroyed, so
// "the object no longer exists" is a plain test: `if (!ref) ...`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->life() : nullptr;
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  virtual bool IsBehaviour() const { return false; }
  template <class V>
  void Reflect(V&) {}
  // Designer errors that the game leaves unguarded while it plays (a list it
  // picks from left empty), found by check-content, and by a game before its
  // first frame, once the scene holding the component has loaded. `context`
  // stands at the component's fields; each problem is one Error there.
  virtual void CheckDesign(LoadContext& context) const {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
};

// A component that can be switched on and off and receives the frame calls.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsBehaviour() const override { return true; }
  template <class V>
  void Reflect(V& v) {
    v("enabled", enabled_);
  }

  // Routines run on this behaviour and stop when its object is destroyed or
  // deactivated. The routine runs at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contacts, delivered to behaviours on both objects after a physics step.
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}

 private:
  friend class World;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

enum class Space { World, Self };

class Transform final : public Component {
 public:
  const TypeInfo& type() const override;
  template <class V>
  void Reflect(V&) {}

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Invalidate();
  }
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Invalidate();
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    Invalidate();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
  }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulers, Space space = Space::Self);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { LookAt(target->position(), worldUp); }

  Transform* parent() const { return parent_; }
  Transform* root() const;
  // With worldPositionStays the object keeps its world pose; otherwise its
  // local pose, so it moves with the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(size_t(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  // A descendant by a path of names separated by "/", e.g. "Hips/Spine/Head".
  Transform* Find(std::string_view path) const;
  // The path of names from the root down to this transform.
  std::string Path() const;

 private:
  friend class World;
  // The world pose is kept once worked out, because every query, cone and
  // body asks for it many times a frame. A change to a local pose or a
  // parent marks the transform and everything below it stale; a stale
  // transform works its pose out again from its parent's when next asked.
  // So a fresh transform always has fresh parents.
  void Invalidate() {
    if (!worldStale_) InvalidateSubtree();
  }
  void InvalidateSubtree();
  void RefreshWorld() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable bool worldStale_ = true;
  mutable Matrix4x4 localToWorld_;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 lossyScale_;
};

class GameObject final : public Object {
 public:
  const TypeInfo& type() const override;

  Transform* transform() const { return transform_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer != layer_) ++layerChanges_;
    layer_ = layer;
  }
  // How many times any object has changed layer: what is kept by layer
  // (the physics world's layers per tree) is stale once it moves on.
  static uint64_t LayerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and under active parents; kept up to date by SetActive
  // and SetParent, because the frame loop asks it of every behaviour.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  template <class V>
  void Reflect(V&) {}
  // A prefab template: content that is copied, never run.
  bool isTemplate() const { return isTemplate_; }
  int scene() const { return scene_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const {
    if constexpr (ReflectedComponent<T>) {
      // Reflected types compare by their type records: much cheaper than
      // dynamic_cast, whose failed checks compare type names.
      const TypeInfo& wanted = T::StaticType();
      if (TypeDetail::IsOwnType(wanted, typeid(T))) {
        for (auto& c : components_)
          if (TypeDetail::IsA(c->type(), wanted)) return static_cast<T*>(c.get());
        return nullptr;
      }
    }
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same, added to the end of `out` (a list kept for reuse).
  template <class T>
  void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
  // This object, then its parents upwards.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;
  Component* Attach(std::unique_ptr<Component> component);
  // Works activeInHierarchy out again for this object and those below it,
  // after its own flag or its parent changed.
  void RefreshActiveInHierarchy();

  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool destroyQueued_ = false;
  bool staging_ = false;  // being built by a copy: no lifecycle yet
  int scene_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// --- template definitions ---------------------------------------------------

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren(includeInactive, out);
  return out;
}

template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : transform_->children())
    child->gameObject()->GetComponentsInChildren<T>(includeInactive, out);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (auto* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
