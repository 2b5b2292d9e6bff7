/*
 * Links objects, components and the transform tree. Transforms store local values and cache world
 * ones, which a change marks stale and the next read rebuilds from the parent chain. Whether an
 * object is active in its hierarchy is cached too, but pushed down the tree at once when a flag or
 * a parent changes; World is then told the earlier state.
 */
#include "platform/engine/object.h"

#include "platform/engine/log.h"
#include "platform/engine/reflect.h"
#include "platform/engine/scratch.h"
#include "platform/engine/world.h"

namespace Engine {

namespace {
// Counts from 1, so no object gets id 0.
uint64_t NextInstanceId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()), life_(std::make_shared<ObjectLife>()) { life_->object = this; }

// The life record is shared and can outlive the object; clearing its pointer tells remaining
// holders that the object is gone.
Object::~Object() { life_->object = nullptr; }

// --- Component / Behaviour ---------------------------------------------------

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // While detached, the flag is just stored and World hears nothing.
  if (gameObject()) World::Get().OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  // The enabled flag is not tested: a disabled behaviour on an active object can still start a
  // routine. A return of 0 means nothing was started.
  if (!gameObject() || !gameObject()->activeInHierarchy() || gameObject()->isTemplate()) {
    Log::Warning("routine not started: \"" + name() + "\" is inactive");
    return 0;
  }
  return Routines::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

// --- Transform ---------------------------------------------------------------

const TypeInfo& Transform::type() const {
  static const TypeInfo info = MakeTypeInfo<Transform>("Transform", nullptr);
  return info;
}

void Transform::InvalidateSubtree() {
  worldStale_ = true;
  // A stale child has stale children already: Invalidate stops there.
  for (Transform* child : children_) child->Invalidate();
}

void Transform::RefreshWorld() const {
  // A stale ancestor would have marked this one stale as well, so a clean flag is enough without
  // walking up.
  if (!worldStale_) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // The parent's cached values are read directly below, so they must be fresh first.
    parent_->RefreshWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    // A product per axis: when a rotated child sits under an unevenly scaled parent, the matrix
    // holds a shear that this vector cannot express.
    lossyScale_ = Vector3::Scale(localScale_, parent_->lossyScale_);
  } else {
    localToWorld_ = local;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldStale_ = false;
}

Vector3 Transform::position() const {
  RefreshWorld();
  return worldPosition_;
}

void Transform::SetPosition(Vector3 p) {
  // Local values are what is stored, so the world point is first brought into the parent's space.
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
  Invalidate();
}

Quaternion Transform::rotation() const {
  RefreshWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent * local, so local is the parent's inverse times q, in that order.
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  Invalidate();
}

Vector3 Transform::lossyScale() const {
  RefreshWorld();
  return lossyScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  RefreshWorld();
  return localToWorld_;
}

void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space space) {
  Quaternion r = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 d = worldPosition - position();
  // A point at this position gives no direction, so the rotation is kept.
  if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Parenting to itself or to a descendant would close a loop, and walks up the tree such as
  // root() would not end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world pose and active state must be read before the link changes; afterwards they would
  // follow the new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  GameObject* go = gameObject();
  bool wasActive = go->activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  Invalidate();
  go->RefreshActiveInHierarchy();
  if (parent_) {
    parent_->children_.push_back(this);
    // A child lives in its parent's scene.
    int scene = parent_->gameObject()->scene_;
    Scratch<Transform*> stack;  // arrows are parented to bones every shot
    stack->push_back(this);
    // Visits the whole subtree without recursion. The order is irrelevant, as all get the same
    // scene.
    while (!stack->empty()) {
      Transform* t = stack->back();
      stack->pop_back();
      t->gameObject()->scene_ = scene;
      stack->insert(stack->end(), t->children_.begin(), t->children_.end());
    }
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 gives local 3. A parent scale of zero cannot be
    // divided out, so the world value is stored as it is.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // Comes last, so World sees the finished hierarchy and pose.
  World::Get().OnActiveChanged(go, wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i] == this) return int(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removed first, so `index` counts the remaining siblings: in A, B, C moving A to 1 gives B, A,
  // C.
  std::erase(siblings, this);
  index = std::clamp(index, 0, int(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// A transform counts as its own child here; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/a//b" finds the same as "a/b"; an empty path returns this
    // transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->gameObject()->name() == part) {
        // The first child of that name is taken, with no return to later ones if the rest of the
        // path fails below it.
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

std::string Transform::Path() const {
  std::string path = gameObject()->name();
  for (const Transform* p = parent_; p; p = p->parent_) path = p->gameObject()->name() + "/" + path;
  return path;
}

// --- GameObject --------------------------------------------------------------

const TypeInfo& GameObject::type() const {
  static const TypeInfo info = MakeTypeInfo<GameObject>("GameObject", nullptr);
  return info;
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  // Reads the parent's cached flag, so the refresh must run from the top down.
  const bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // The objects below depend on this one's flag alone: unchanged, they stand.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the refresh overwrites it, as World needs the earlier state.
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  World::Get().OnActiveChanged(this, was);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // Turning away other types here is what makes the cast to Component below valid.
  if (!type.create || !type.isComponent) return nullptr;
  std::unique_ptr<Object> made = type.create();
  return Attach(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  return World::Get().AddComponent(this, std::move(component));
}

}  // namespace Engine
