#pragma once
// Collider shapes. A collider belongs to the nearest enabled Rigidbody on its
// object or above it; without one it is static. Sizes are in the object's
// local space and follow its lossy scale. A collider is in the physics world
// while its object is active and the component enabled.
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <memory>
#include <vector>

namespace Engine {

class Rigidbody;
struct ColliderState;

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
TW_ENUM(CapsuleDirection, X, Y, Z)

// What a collider is, in its object's local space before scaling.
struct ShapeDescription {
  enum class Kind { Box, Sphere, Capsule, Convex };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size;  // box
  float radius = 0.0f;
  float height = 0.0f;  // capsule, end to end
  CapsuleDirection direction = CapsuleDirection::Y;
  const std::vector<Vector3>* vertices = nullptr;  // convex
};

class Collider : public Behaviour {
  TW_REFLECT(Collider, Behaviour)
 public:
  Collider();
  ~Collider() override;
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("IsTrigger", isTrigger_);
  }

  // A trigger reports overlaps and stops nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // The body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider as of the last physics step; empty
  // while the collider is out of the world.
  Bounds bounds() const;
  // The point of the collider nearest to `point`; `point` itself when it is
  // inside, or when the collider is out of the world.
  Vector3 ClosestPoint(Vector3 point) const;

  virtual ShapeDescription Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A shape field changed: rebuild before the next step or query.
  void Refresh();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  std::unique_ptr<ColliderState> state_;
};

class BoxCollider final : public Collider {
  TW_REFLECT(BoxCollider, Collider)
 public:
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("Center", center_);
    v("Size", size_);
  }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size);
  ShapeDescription Describe() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
  TW_REFLECT(SphereCollider, Collider)
 public:
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("Center", center_);
    v("Radius", radius_);
  }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDescription Describe() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  TW_REFLECT(CapsuleCollider, Collider)
 public:
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("Center", center_);
    v("Radius", radius_);
    v("Height", height_);
    v("Direction", direction_);
  }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included; below twice the radius it is a sphere.
  float height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);
  ShapeDescription Describe() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

// The convex hull of a vertex list (a mesh's vertices, in local space).
class MeshCollider final : public Collider {
  TW_REFLECT(MeshCollider, Collider)
 public:
  template <class V>
  void Reflect(V& v) {
    Collider::Reflect(v);
    v("Vertices", vertices_);
  }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  ShapeDescription Describe() const override;

 private:
  std::vector<Vector3> vertices_;
};

}  // namespace Engine
