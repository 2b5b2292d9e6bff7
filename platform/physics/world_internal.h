#pragma once
// The Bullet world behind the physics components: who is in it, how their
// poses move between transforms and bodies, the step and the contact report.
// Not for game code.
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics.h"
#include "platform/physics/shape_math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

// Hands Bullet's allocations to free lists that keep freed blocks for
// reuse (bullet_memory.cpp). It must run before Bullet allocates anything.
bool InstallBulletMemory();

// Bullet objects point back at their owner: a body's compound object at the
// Rigidbody, a static or trigger collider's own object at the Collider.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct ColliderState {
  std::unique_ptr<btCollisionShape> shape;  // null while out of the world or unusable
  ShapeMath::Geometry geometry;
  // Its own Bullet object: a static collider's, or a trigger's on a body
  // (triggers stay out of the body's compound so they stop nothing).
  std::unique_ptr<btCollisionObject> object;
  Rigidbody* body = nullptr;
  btTransform inBody = btTransform::getIdentity();  // shape frame in the body's centre-of-mass frame
  Pose relative;                                     // transform pose relative to the body's transform
  Pose lastPose;                                     // static: the transform pose last taken
  Vector3 lastScale;
  int lastLayer = 0;
  bool inWorld = false;
  bool dirty = false;
  bool reportedBadShape = false;
};

struct RigidbodyState {
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> solids;    // compound child i is solids[i]
  std::vector<Collider*> triggers;  // own objects that follow the body
  std::optional<Vector3> explicitCenterOfMass;
  Vector3 centerOfMass;
  btVector3 inertia{1, 1, 1};  // about the centre of mass, in the body's axes
  Pose lastPose;  // the transform pose at the last sync
  std::optional<Vector3> movePosition;
  std::optional<Quaternion> moveRotation;
  std::optional<Pose> pendingWrite;  // a kinematic move to hand to the transform after the step
  Vector3 velocityBeforeStep;
  bool inWorld = false;
  bool added = false;  // in the Bullet world
  bool dirty = false;
};

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  btRigidBody* bodyA = nullptr;
  btRigidBody* bodyB = nullptr;
  // The joint frame in each body's transform frame, fixed when it first takes hold.
  std::optional<btTransform> frameA, frameB;
  bool inWorld = false;
  bool dirty = false;
  bool reportedMissingBody = false;
};

// A collider pair touching in the last step. Its points lie in the step's
// flat point list, so gathering reuses the same storage step after step.
struct ContactPair {
  uint64_t idA = 0, idB = 0;  // instance ids, idA < idB
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  uint32_t firstPoint = 0, pointCount = 0;  // normals from b towards a
};

// One manifold point as gathered, before the pairs are put in order.
struct GatheredContact {
  ContactPair pair;
  uint32_t order = 0;  // the point's place in the gathering, which ties keep
  bool hasPoint = false;
  ContactPoint point;
};

// A contact change told to the behaviours after a step.
struct ContactEvent {
  enum class Phase { Enter, Stay, Exit };
  Phase phase;
  bool trigger;
  Ref<Collider> a, b;
  Vector3 velocityA, velocityB;
  uint32_t firstPoint = 0, pointCount = 0;  // in the step's points; none but on entering
};

// The query the Physics functions and the wheels run over the broadphase.
struct CastQuery {
  btVector3 origin;
  btVector3 direction;  // unit
  btScalar maxDistance = 0;
  btScalar radius = 0;  // 0 for a ray
  uint32_t layerMask = 0xFFFFFFFFu;
  bool hitTriggers = true;
  const Rigidbody* ignoreBody = nullptr;
};

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // --- membership, from the components ---------------------------------------
  void Enter(Collider* c);
  void Leave(Collider* c);
  void Forget(Collider* c);  // being destroyed
  void MarkDirty(Collider* c);
  void Enter(Rigidbody* b);
  void Leave(Rigidbody* b);
  void Forget(Rigidbody* b);
  void MarkDirty(Rigidbody* b);
  void Enter(Joint* j);
  void Leave(Joint* j);
  void Forget(Joint* j);
  void MarkDirty(Joint* j);
  void Enter(WheelCollider* w);
  void Leave(WheelCollider* w);
  void Enter(Rigidbody2D* b);
  void Leave(Rigidbody2D* b);

  // --- stepping ----------------------------------------------------------------
  void Step(float dt);
  // Structural changes (colliders, bodies, joints added or edited) take effect.
  void Flush();
  // Poses set by code reach the Bullet world without a step.
  void SyncTransforms();

  // --- settings ----------------------------------------------------------------
  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  const LayerCollisionMatrix& matrix() const { return matrix_; }
  void SetMatrix(const LayerCollisionMatrix& m);
  bool queriesHitTriggers = true;
  float contactOffset = 0.01f;

  // --- queries -----------------------------------------------------------------
  // Calls `sink(hit)` for colliders the cast meets, in no order; `sink`
  // returns how far the cast still needs to look.
  // Queries flush first and see nothing while the world is empty.
  template <class Sink>
  void Cast(const CastQuery& q, Sink&& sink);
  // `filter`, when given, is asked before the exact test.
  template <class Sink>
  void Overlap(const btVector3& centre, btScalar radius, uint32_t mask, bool hitTriggers, const OverlapFilter* filter,
               Sink&& sink);
  bool CastNearest(const CastQuery& q, RaycastHit& hit);
  bool CastCollider(Collider& c, const CastQuery& q, RaycastHit& hit) const;
  bool OverlapsCollider(const Collider& c, const btVector3& centre, btScalar radius) const;
  Vector3 ClosestPointOn(const Collider& c, Vector3 point) const;
  btTransform ShapeFrame(const Collider& c) const;  // world frame of the collider's shape
  Bounds BoundsOf(const Collider& c) const;
  bool Accepts(const Collider& c, uint32_t mask, bool hitTriggers) const;
  static Rigidbody* BodyOf(const Collider& c) { return c.state_->body; }
  // Each collider a Bullet object stands for: a body's solids, or the one
  // collider that owns it.
  template <class F>
  void ForEachCollider(const btCollisionObject* o, F&& f) const;
  // The nearest enabled Rigidbody on the component's object or above it.
  Rigidbody* FindBody(const Component* c) const;

  // --- rules -------------------------------------------------------------------
  // Whether two Bullet objects may touch at all; the contact filter and the
  // dispatcher both ask.
  bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  bool LayersCollide(const Collider* a, const Collider* b) const;

  btDiscreteDynamicsWorld* dynamicsWorld() const;

 private:
  struct Core;
  struct Owner {
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;  // null for a body's compound
  };

  static Owner OwnerOf(const btCollisionObject* o);
  static bool IsDynamic(const Rigidbody* b);
  // The Bullet world, made anew whenever it has emptied, so that a scene
  // plays the same whatever ran before it.
  Core& EnsureCore();

  // flush
  void Reattach(Collider* c);
  void DetachFromBody(Collider* c);
  void RemoveOwnObject(Collider* c);
  bool BuildShape(Collider* c);
  void RebuildBody(Rigidbody* b);
  void ApplyBodySettings(Rigidbody* b);
  void PlaceTriggers(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void BuildJoint(Joint* j);
  void DropJoint(Joint* j);
  void DropJointsOf(Rigidbody* b);

  // step
  void DetectChanges();
  void PlaceBodies(bool stepping);
  void DriveWheels(float dt);
  void ApplyDrag(float dt);
  void WriteBack();
  void RebuildStaticTree();
  void CleanPairsOf(btCollisionObject* o);
  // What may have rested on `o` wakes, as `o` leaves or changes whom it
  // touches: a sleeping body would otherwise hang where its support was.
  void WakeTouching(btCollisionObject* o);
  void UpdateAttached(Rigidbody* b, Collider* c);
  Vector3 ContactVelocity(const Rigidbody* b) const;

  // The layers of the colliders filed in each broadphase tree, so that a
  // query skips a tree it can hit nothing in. Colliders enter trees and move
  // between them only in a step, a flush or a sync, which drop what is kept;
  // a layer change anywhere does too.
  uint32_t TreeLayers(int tree);
  void TreesChanged() { treeLayersKnown_ = false; }

  // contacts (contacts.cpp)
  void GatherContacts();
  void DeliverContacts();
  void ForgetContacts(const Collider* c);

  std::unique_ptr<Core> core_;
  std::vector<Collider*> colliders_;  // in the world, in arrival order
  std::vector<Rigidbody*> bodies_;    // parents before children
  std::vector<Joint*> joints_;
  std::vector<WheelCollider*> wheels_;
  std::vector<Rigidbody*> wheelBodies_;  // DriveWheels' scratch: the body of each wheel
  std::vector<btTransform> solidFrames_;  // RebuildBody's scratch: each solid's frame in the body
  std::vector<Rigidbody2D*> bodies2d_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Joint*> dirtyJoints_;
  // Contact buffers, kept from step to step so that gathering and telling
  // allocate nothing once they have held a busy step.
  std::vector<ContactPair> contacts_, previousContacts_;
  std::vector<ContactPoint> contactPoints_;
  std::vector<GatheredContact> gathered_;
  std::vector<ContactEvent> contactEvents_;
  std::vector<Behaviour*> listeners_;
  Collision collision_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  LayerCollisionMatrix matrix_;
  bool bodyOrderDirty_ = false;
  uint32_t treeLayers_[2] = {0, 0};
  bool treeLayersKnown_ = false;
  uint64_t treeLayerChanges_ = 0;  // GameObject::LayerChanges() when they were gathered
};

template <class F>
void PhysicsWorld::ForEachCollider(const btCollisionObject* o, F&& f) const {
  Owner owner = OwnerOf(o);
  if (owner.collider) {
    f(owner.collider);
    return;
  }
  for (Collider* c : owner.body->State().solids) f(c);
}

}  // namespace Engine
