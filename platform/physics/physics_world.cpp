#include "platform/engine/log.h"
#include "platform/engine/scratch.h"
#include "platform/physics/world_internal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace Engine {

// At load, before any body or shape exists to have allocated from Bullet's
// default heap.
const bool kBulletMemoryInstalled = InstallBulletMemory();

namespace {

constexpr btScalar kMinExtent = btScalar(1e-4);
constexpr btScalar kBoxMargin = btScalar(0.04);
// Bullet grows hulls by their margin; a small one keeps queries close to the vertices.
constexpr btScalar kHullMargin = btScalar(0.005);

template <class T>
void EraseValue(std::vector<T*>& v, const T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// A root has depth 0. Flush sorts the bodies by this.
int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

// The shape's frame: the transform's pose moved by the scaled centre.
Pose ColliderFrame(const Collider& c) {
  // A Bullet transform carries no scale, so scale enters the offset here and the shape's
  // dimensions in BuildShape.
  const Transform* t = c.transform();
  Pose p = PoseOf(*t);
  p.position += p.rotation * Vector3::Scale(t->lossyScale(), c.Describe().center);
  return p;
}

// A collider's pose in its body's space, composed from the local poses between
// them. World poses would do as well in exact arithmetic, but far from the
// origin their float noise outgrows any fixed tolerance, and a car would look
// reshaped every step.
Pose Relative(const Transform* body, const Transform* child) {
  Pose rel;
  for (const Transform* t = child; t && t != body; t = t->parent()) {
    rel.position = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), rel.position);
    rel.rotation = t->localRotation() * rel.rotation;
  }
  return rel;
}

float SqrDistance(Quaternion p, Quaternion q) {
  Quaternion d{p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w};
  return Quaternion::Dot(d, d);
}

// Local poses written through world positions pick up float noise; a shape
// that moved less than this within its body has not moved.
bool Near(const Pose& a, const Pose& b) {
  constexpr float kSqrTolerance = 1e-10f;  // 1e-5 units, about 2e-5 radians
  Quaternion flipped{-b.rotation.x, -b.rotation.y, -b.rotation.z, -b.rotation.w};  // the same rotation as b's
  return (a.position - b.position).sqrMagnitude() < kSqrTolerance &&
         std::min(SqrDistance(a.rotation, b.rotation), SqrDistance(a.rotation, flipped)) < kSqrTolerance;
}

btTransform Offset(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The weight by which a body's mass is shared among its colliders. The floor keeps the total above
// zero as soon as there is one collider, since RebuildBody divides by it.
btScalar VolumeOf(const ColliderState& s) {
  if (s.geometry.kind != ShapeMath::Kind::Convex) return std::max(ShapeMath::Volume(s.geometry), btScalar(1e-9));
  btVector3 lo, hi;  // a hull counts as its box
  s.shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  return std::max(size.x() * size.y() * size.z(), btScalar(1e-9));
}

// Adds a shape's inertia about its own centre, turned into the body's axes
// and carried to the centre of mass.
void AddInertia(btMatrix3x3& tensor, const ColliderState& s, btScalar mass) {
  btVector3 local;
  s.shape->calculateLocalInertia(mass, local);
  const btMatrix3x3& r = s.inBody.getBasis();
  // The local inertia is diagonal in the shape's own axes; R * D * R^T expresses it in the body's.
  btMatrix3x3 turned = r.scaled(local) * r.transpose();
  btVector3 d = s.inBody.getOrigin();
  btScalar dd = d.dot(d);
  // The parallel axis theorem. A mass of 2 at d = (3, 0, 0) has dd = 9 and adds 0 about X and 18
  // about Y and Z.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      tensor[row][col] += turned[row][col] + mass * ((row == col ? dd : 0) - d[row] * d[col]);
}

// MayTouch passes a whole compound when one pair of colliders may meet; this turns away the other
// pairs child by child. Shapes without a collider, such as the compound itself, are let through.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const Collider*>(a->getUserPointer());
  auto* cb = static_cast<const Collider*>(b->getUserPointer());
  return !ca || !cb || PhysicsWorld::Get().LayersCollide(ca, cb);
}

class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // Bullet's own test still applies after ours: it turns away pairs where both sides sleep and
  // bodies whose joint keeps them from colliding.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return PhysicsWorld::Get().MayTouch(a, b) && btCollisionDispatcher::needsCollision(a, b);
  }
};

// The motion a body's rest is judged by: its kinetic energy per kilogram,
// half of its speed squared plus its spin weighted by its inertia.
btScalar KineticEnergyPerKilogram(const btRigidBody& rb) {
  const btVector3 spin = rb.getAngularVelocity() * rb.getWorldTransform().getBasis();  // in the body's axes
  const btVector3& inverseInertia = rb.getInvInertiaDiagLocal();
  btScalar turning = 0;
  for (int i = 0; i < 3; ++i)
    if (inverseInertia[i] > 0) turning += spin[i] * spin[i] / inverseInertia[i];
  return btScalar(0.5) * (rb.getLinearVelocity().length2() + turning * rb.getInvMass());
}

// Bullet would put a body to rest once its speed and its spin each stayed
// under a bound, the spin counted alike about every axis, and an island of
// bodies once every body in it rested. A fallen ragdoll's thin limbs and head
// go on rocking between the limits of their joints, spinning about the
// ground's normal where nothing rubs against it, and that kept every fallen
// body awake to the end of its level. Rest is judged by kinetic energy
// instead, of a whole island of jointed or touching bodies per kilogram of
// it: a rocking hand on a body lying still weighs as little as it shows.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  // Bullet's own bookkeeping at the end of a step, with the energy rule.
  void updateActivationState(btScalar timeStep) override {
    WeighIslands();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& rb = *m_nonStaticRigidBodies[i];
      const int state = rb.getActivationState();
      if (state == DISABLE_DEACTIVATION) continue;  // kinematic bodies
      if (state != ISLAND_SLEEPING && rb.getWorldTransform().getOrigin().y() < Rigidbody::kFallenOutHeight)
        rb.setActivationState(ISLAND_SLEEPING);
      if (rb.getActivationState() == ISLAND_SLEEPING) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        continue;
      }
      if (IslandEnergyPerKilogram(rb) < Rigidbody::kSleepEnergy) {
        rb.setDeactivationTime(rb.getDeactivationTime() + timeStep);
        // Its island sleeps once every body in it wants to.
        if (rb.getDeactivationTime() > Rigidbody::kSleepAfterSeconds)
          rb.setActivationState(WANTS_DEACTIVATION);
      } else {
        rb.setDeactivationTime(0);
        rb.setActivationState(ACTIVE_TAG);
      }
    }
  }

 private:
  // Each island's kinetic energy and mass, by island tag (the tags this
  // step's islands were built with, below the number of objects).
  void WeighIslands() {
    energy_.resize(getNumCollisionObjects());
    mass_.resize(getNumCollisionObjects());
    for (int i = 0; i < energy_.size(); ++i) energy_[i] = mass_[i] = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      const btRigidBody& rb = *m_nonStaticRigidBodies[i];
      const int tag = rb.getIslandTag();
      if (tag < 0 || tag >= energy_.size() || rb.getInvMass() <= 0) continue;
      energy_[tag] += KineticEnergyPerKilogram(rb) / rb.getInvMass();
      mass_[tag] += 1 / rb.getInvMass();
    }
  }
  btScalar IslandEnergyPerKilogram(const btRigidBody& rb) const {
    const int tag = rb.getIslandTag();
    if (tag < 0 || tag >= energy_.size() || mass_[tag] <= 0) return KineticEnergyPerKilogram(rb);
    return energy_[tag] / mass_[tag];
  }

  btAlignedObjectArray<btScalar> energy_, mass_;
};

// Bullet sizes its solver's working arrays to the largest island seen so
// far, so each new peak of falling ragdolls reallocated them during play.
// They are sized up front for more bodies, joints and contacts than a
// level moves at once.
class Solver final : public btSequentialImpulseConstraintSolver {
 public:
  static constexpr int kBodies = 256;
  static constexpr int kJoints = 256;
  static constexpr int kRows = 1024;

  Solver() {
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpConstraintSizesPool.reserve(kJoints);
    m_tmpSolverNonContactConstraintPool.reserve(kRows);
    m_orderNonContactConstraintPool.reserve(kRows);
    m_tmpSolverContactConstraintPool.reserve(kRows);
    m_orderTmpConstraintPool.reserve(kRows);
    m_tmpSolverContactFrictionConstraintPool.reserve(kRows);
    m_orderFrictionConstraintPool.reserve(kRows);
  }
};

}  // namespace

// Kinematic parts (ragdolls riding animations) move every step, and each
// move re-files its leaf greedily; left at Bullet's one re-filing a step the
// moving tree grows twice as deep as it need be, and every query walks the
// extra levels. Re-filing this many per cent of its leaves each step keeps it
// near balanced for little cost.
constexpr int kMovingTreeRefilePercent = 5;

struct PhysicsWorld::Core {
  // Pairs that can never touch are kept out of the broadphase: two static
  // colliders, or two parts of one body. The rules that can change at run
  // time (layers, kinematic, triggers) are asked each step by the dispatcher.
  struct PairFilter final : btOverlapFilterCallback {
    // A trigger counts as its body here, so it never pairs with that body's solids.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      Owner a = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      Owner b = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      return (a.body || b.body) && a.body != b.body;
    }
  };

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  PairFilter filter;
  Solver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Leaf count of the fixed tree when RebuildStaticTree last ran; a different count calls for
  // another rebuild.
  int fixedLeavesAtRebuild = 0;
};

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders left in the world at exit still leave it
  // from their destructors, whatever order statics die in.
  static PhysicsWorld* world = new PhysicsWorld;
  return *world;
}

// Null until EnsureCore first runs, which is when an object or joint is put in.
btDiscreteDynamicsWorld* PhysicsWorld::dynamicsWorld() const { return core_ ? &core_->world : nullptr; }

// The user index tells which type the user pointer holds. A body's own object stands for all its
// solids, so its collider is null; a trigger on a body yields both, and a static collider has a
// null body.
PhysicsWorld::Owner PhysicsWorld::OwnerOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return {static_cast<Rigidbody*>(o->getUserPointer()), nullptr};
  auto* c = static_cast<Collider*>(o->getUserPointer());
  return {c->state_->body, c};
}

bool PhysicsWorld::IsDynamic(const Rigidbody* b) { return b && !b->isKinematic(); }

// A core that has lost its last object and constraint is replaced rather than reused, so the next
// one starts with empty trees and no remembered contacts. References into the old core do not
// outlive this call.
PhysicsWorld::Core& PhysicsWorld::EnsureCore() {
  if (core_ && core_->world.getNumCollisionObjects() == 0 && core_->world.getNumConstraints() == 0) {
    core_.reset();
    contacts_.clear();
    previousContacts_.clear();
  }
  if (!core_) {
    core_ = std::make_unique<Core>();
    core_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&core_->filter);
    core_->broadphase.m_dupdates = kMovingTreeRefilePercent;
    core_->world.setGravity(ToBt(gravity_));
    core_->world.setForceUpdateAllAabbs(false);  // moved statics are updated where they move
    // These two are Bullet globals, shared by all worlds in the process, not settings of this one.
    gCompoundChildShapePairCallback = ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = ChildShapesCollide;
  }
  return *core_;
}

// --- rules -------------------------------------------------------------------

bool PhysicsWorld::LayersCollide(const Collider* a, const Collider* b) const {
  // A layer outside 0 to 31 collides with nothing. The cast turns negative numbers into large
  // ones, so one comparison guards both ends of the matrix's index and shift.
  int la = a->gameObject()->layer(), lb = b->gameObject()->layer();
  return unsigned(la) < 32 && unsigned(lb) < 32 && matrix_.Collide(la, lb);
}

// Asked by the dispatcher for overlapping pairs and again by GatherContacts, so a change of layer,
// trigger or kinematic state counts without refiling the pair. A null body means static.
bool PhysicsWorld::MayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  Owner oa = OwnerOf(a), ob = OwnerOf(b);
  if ((!oa.body && !ob.body) || oa.body == ob.body) return false;
  if ((oa.body && !oa.body->detectCollisions()) || (ob.body && !ob.body->detectCollisions())) return false;
  bool trigger = (oa.collider && oa.collider->isTrigger()) || (ob.collider && ob.collider->isTrigger());
  // Kinematic and static solids do not push each other, so they need not meet.
  if (!trigger && !IsDynamic(oa.body) && !IsDynamic(ob.body)) return false;
  bool any = false;
  ForEachCollider(a, [&](Collider* ca) {
    ForEachCollider(b, [&](Collider* cb) { any = any || LayersCollide(ca, cb); });
  });
  return any;
}

// --- membership ----------------------------------------------------------------

void PhysicsWorld::MarkDirty(Collider* c) {
  // The flag mirrors presence in the queue, so nothing is queued twice. Flush clears it before
  // rebuilding, which lets a rebuild queue the same item again.
  if (c->state_->dirty) return;
  c->state_->dirty = true;
  dirtyColliders_.push_back(c);
}

void PhysicsWorld::MarkDirty(Rigidbody* b) {
  if (b->State().dirty) return;
  b->State().dirty = true;
  dirtyBodies_.push_back(b);
}

void PhysicsWorld::MarkDirty(Joint* j) {
  if (j->state_->dirty) return;
  j->state_->dirty = true;
  dirtyJoints_.push_back(j);
}

// Nothing reaches Bullet yet; the shape and object are made at the next Flush.
void PhysicsWorld::Enter(Collider* c) {
  c->state_->inWorld = true;
  colliders_.push_back(c);
  MarkDirty(c);
}

// Leaving acts at once, unlike entering. The shape is freed last because the compound or the
// collider's own object points at it until then. A queue entry may remain; Reattach stops early
// when it finds inWorld false.
void PhysicsWorld::Leave(Collider* c) {
  auto& s = *c->state_;
  s.inWorld = false;
  EraseValue(colliders_, c);
  ForgetContacts(c);
  DetachFromBody(c);
  RemoveOwnObject(c);
  s.shape.reset();
}

// Called for a collider that is going away for good: its queue entry must go too, or the next
// Flush would follow a dangling pointer.
void PhysicsWorld::Forget(Collider* c) {
  if (c->state_->inWorld) Leave(c);
  EraseValue(dirtyColliders_, c);
}

void PhysicsWorld::Enter(Rigidbody* b) {
  b->State().inWorld = true;
  bodies_.push_back(b);
  bodyOrderDirty_ = true;
  MarkDirty(b);
  // Colliders below may now belong to this body rather than to one above it.
  Scratch<Collider*> below;  // pooled enemies and cars enter again each time they are taken
  b->gameObject()->GetComponentsInChildren<Collider>(false, *below);
  for (Collider* c : *below)
    if (c->state_->inWorld) MarkDirty(c);
}

void PhysicsWorld::Leave(Rigidbody* b) {
  auto& s = b->State();
  // With this cleared, FindBody passes over the body when its colliders are reattached.
  s.inWorld = false;
  EraseValue(bodies_, b);
  // Constraints refer to the Bullet body, so they go before it leaves. Their joints are queued to
  // try again.
  DropJointsOf(b);
  RemoveBody(b);
  for (auto* list : {&s.solids, &s.triggers}) {
    for (Collider* c : *list) {
      c->state_->body = nullptr;
      MarkDirty(c);  // to a body above, or static
    }
    list->clear();
  }
  // The colliders no longer name this body, so DetachFromBody will not take their shapes out of
  // its compound. The whole compound is replaced before those shapes are freed.
  s.compound = std::make_unique<btCompoundShape>();
  s.body->setCollisionShape(s.compound.get());
}

void PhysicsWorld::Forget(Rigidbody* b) {
  if (b->State().inWorld) Leave(b);
  EraseValue(dirtyBodies_, b);
}

void PhysicsWorld::Enter(Joint* j) {
  j->state_->inWorld = true;
  joints_.push_back(j);
  MarkDirty(j);
}

// The frames are kept, so a joint that is disabled and enabled again returns to its first rest
// pose.
void PhysicsWorld::Leave(Joint* j) {
  j->state_->inWorld = false;
  DropJoint(j);
  EraseValue(joints_, j);
}

void PhysicsWorld::Forget(Joint* j) {
  if (j->state_->inWorld) Leave(j);
  EraseValue(dirtyJoints_, j);
}

// Wheels and 2D bodies need no queue: Step walks their lists directly.
void PhysicsWorld::Enter(WheelCollider* w) { wheels_.push_back(w); }
void PhysicsWorld::Leave(WheelCollider* w) { EraseValue(wheels_, w); }
void PhysicsWorld::Enter(Rigidbody2D* b) { bodies2d_.push_back(b); }
void PhysicsWorld::Leave(Rigidbody2D* b) { EraseValue(bodies2d_, b); }

// Asked for every wheel each step, so it walks the components in place
// instead of gathering them into a list.
Rigidbody* PhysicsWorld::FindBody(const Component* c) const {
  const TypeInfo& body = Rigidbody::StaticType();
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (const auto& component : t->gameObject()->components())
      if (TypeDetail::IsA(component->type(), body)) {
        auto* b = static_cast<Rigidbody*>(component.get());
        if (b->state_ && b->state_->inWorld) return b;
      }
  return nullptr;
}

// --- flush ---------------------------------------------------------------------

namespace {

// Works through a pending list taken whole, since the work can add to it (or,
// through a nested flush, empty it). Its storage goes back to the list when
// nothing new came in, so marking things dirty stops allocating.
template <class T, class Work>
void TakeAll(std::vector<T*>& pending, Work work) {
  std::vector<T*> taken;
  taken.swap(pending);
  for (T* x : taken) work(x);
  taken.clear();
  if (pending.empty()) pending.swap(taken);
}

}  // namespace

void PhysicsWorld::Flush() {
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty()) {
    TreesChanged();
    TakeAll(dirtyColliders_, [this](Collider* c) {
      c->state_->dirty = false;
      Reattach(c);
    });
    TakeAll(dirtyBodies_, [this](Rigidbody* b) {
      b->State().dirty = false;
      RebuildBody(b);
    });
    TakeAll(dirtyJoints_, [this](Joint* j) {
      j->state_->dirty = false;
      BuildJoint(j);
    });
  }
  if (bodyOrderDirty_) {
    // Parents write their pose back before their children do.
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](Rigidbody* a, Rigidbody* b) { return Depth(a->transform()) < Depth(b->transform()); });
    bodyOrderDirty_ = false;
  }
}

// Fills in both the Bullet shape and its geometry, with the scale worked into the dimensions.
// Returns false, leaving no shape, when a hull has too few vertices.
bool PhysicsWorld::BuildShape(Collider* c) {
  auto& s = *c->state_;
  ShapeDescription d = c->Describe();
  Vector3 scale = c->transform()->lossyScale();
  Vector3 absScale = Abs(scale);
  ShapeMath::Geometry g;
  switch (d.kind) {
    case ShapeDescription::Kind::Box: {
      // Size (2, 4, 1) at scale (1, -1, 2) gives half extents (1, 2, 1); the absolute value takes
      // care of mirrored scales.
      btVector3 half = ToBt(Abs(Vector3::Scale(d.size, scale)) * 0.5f);
      half.setMax(btVector3(kMinExtent, kMinExtent, kMinExtent));
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps the margin inside a box; thin boxes need a thinner one.
      box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * btScalar(0.5)));
      s.shape = std::move(box);
      g.kind = ShapeMath::Kind::Box;
      g.halfExtents = half;
      break;
    }
    case ShapeDescription::Kind::Sphere: {
      g.kind = ShapeMath::Kind::Sphere;
      // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
      // becomes 1.5.
      g.radius = std::max(kMinExtent, std::fabs(d.radius) * std::max({absScale.x, absScale.y, absScale.z}));
      s.shape = std::make_unique<btSphereShape>(g.radius);
      break;
    }
    case ShapeDescription::Kind::Capsule: {
      g.kind = ShapeMath::Kind::Capsule;
      g.axis = int(d.direction);
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != g.axis) across = std::max(across, absScale[i]);
      g.radius = std::max(kMinExtent, std::fabs(d.radius) * across);
      // The described height includes the caps, while Bullet wants the distance between their
      // centres. Radius 0.5 and height 2 along Y at scale (1, 2, 3) give radius 1.5 and half
      // height 2 - 1.5 = 0.5, so 4 units end to end. A height shorter than the caps leaves a
      // sphere.
      g.halfHeight = std::max(btScalar(0), std::fabs(d.height) * absScale[g.axis] * btScalar(0.5) - g.radius);
      if (g.axis == 0)
        s.shape = std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfHeight);
      else if (g.axis == 2)
        s.shape = std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfHeight);
      else
        s.shape = std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfHeight);
      break;
    }
    case ShapeDescription::Kind::Convex: {
      if (!d.vertices || d.vertices->size() < 3) {
        // One message per collider, however often its shape is tried again.
        if (!s.reportedBadShape)
          Log::Error(c->type().name + " on \"" + c->transform()->Path() +
                     "\" needs at least 3 vertices; it stays out of the physics world");
        s.reportedBadShape = true;
        return false;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounds, which are then computed once after the last point.
      for (Vector3 v : *d.vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      s.shape = std::move(hull);
      g.kind = ShapeMath::Kind::Convex;
      break;
    }
  }
  // ChildShapesCollide finds the collider of a compound's child through this pointer.
  s.shape->setUserPointer(c);
  s.geometry = g;
  return true;
}

// Files the collider afresh after removing every trace of its old place. A solid under a body only
// joins that body's list, a trigger under a body joins a list and also gets its own object, and a
// collider without a body becomes a static object.
void PhysicsWorld::Reattach(Collider* c) {
  auto& s = *c->state_;
  DetachFromBody(c);
  RemoveOwnObject(c);
  s.shape.reset();
  if (!s.inWorld || !BuildShape(c)) return;
  // What DetectChanges compares with to notice a later change of scale or layer.
  s.lastScale = c->transform()->lossyScale();
  s.lastLayer = c->gameObject()->layer();
  if (Rigidbody* body = FindBody(c)) {
    s.body = body;
    (c->isTrigger() ? body->State().triggers : body->State().solids).push_back(c);
    // The solid enters the compound when the body is rebuilt, later in the same Flush.
    MarkDirty(body);
    if (!c->isTrigger()) return;
  }
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(s.shape.get());
  o->setUserPointer(c);
  o->setUserIndex(kColliderObject);
  int flags = s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // A body's trigger moves with it; a static collider sleeps, so that the
  // step leaves its bounds alone and the broadphase files it with the fixed.
  o->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.lastPose = PoseOf(*c->transform());
  o->setWorldTransform(ColliderFrame(*c).ToBt());  // a body's trigger is placed with the body
  EnsureCore().world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  s.object = std::move(o);
}

void PhysicsWorld::DetachFromBody(Collider* c) {
  auto& s = *c->state_;
  Rigidbody* body = s.body;
  if (!body) return;
  s.body = nullptr;
  auto& bs = body->State();
  auto it = std::find(bs.solids.begin(), bs.solids.end(), c);
  if (it != bs.solids.end()) {
    // Bullet moves its last child into the gap; the list does the same.
    int i = int(it - bs.solids.begin());
    // A solid attached since the last rebuild is in the list but has no child in the compound yet.
    if (i < bs.compound->getNumChildShapes()) bs.compound->removeChildShapeByIndex(i);
    *it = bs.solids.back();
    bs.solids.pop_back();
  }
  EraseValue(bs.triggers, c);
  // Mass, centre and inertia depended on this collider. A body outside the world is rebuilt when
  // it enters again.
  if (bs.inWorld) MarkDirty(body);
}

void PhysicsWorld::RemoveOwnObject(Collider* c) {
  auto& o = c->state_->object;
  if (!o) return;
  if (core_ && o->getBroadphaseHandle()) {
    WakeTouching(o.get());
    core_->world.removeCollisionObject(o.get());
  }
  o.reset();
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  auto& s = b->State();
  if (s.added && core_) {
    WakeTouching(s.body.get());
    core_->world.removeRigidBody(s.body.get());
  }
  s.added = false;
}

void PhysicsWorld::WakeTouching(btCollisionObject* o) {
  const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  btBroadphasePairArray& pairs = core_->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    if (pairs[i].m_pProxy0 != proxy && pairs[i].m_pProxy1 != proxy) continue;
    // Static and kinematic objects keep their own state.
    static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject)->activate();
    static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject)->activate();
  }
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
  auto& s = b->State();
  if (!s.inWorld) return;
  RemoveBody(b);
  Pose bodyPose = PoseOf(*b->transform());
  btTransform toBody = bodyPose.ToBt().inverse();
  solidFrames_.clear();
  btVector3 weighted(0, 0, 0);
  btScalar volume = 0;
  for (Collider* c : s.solids) {
    btTransform f = toBody * ColliderFrame(*c).ToBt();
    weighted += f.getOrigin() * VolumeOf(*c->state_);
    volume += VolumeOf(*c->state_);
    solidFrames_.push_back(f);
  }
  s.centerOfMass = s.explicitCenterOfMass ? *s.explicitCenterOfMass
                                          : (volume > 0 ? FromBt(weighted / volume) : Vector3::zero());
  btTransform fromCom = Offset(-ToBt(s.centerOfMass));

  auto compound = std::make_unique<btCompoundShape>(true, int(s.solids.size()));
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < s.solids.size(); ++i) {
    auto& cs = *s.solids[i]->state_;
    cs.relative = Relative(b->transform(), s.solids[i]->transform());
    cs.inBody = fromCom * solidFrames_[i];
    compound->addChildShape(cs.inBody, cs.shape.get());
    AddInertia(tensor, cs, b->mass() * VolumeOf(cs) / volume);
  }
  s.inertia = btVector3(1, 1, 1);  // no colliders: a unit tensor, as a body must turn somehow
  if (!s.solids.empty())
    for (int i = 0; i < 3; ++i) s.inertia[i] = std::max(tensor[i][i], btScalar(1e-6));
  for (Collider* c : s.triggers) {
    auto& cs = *c->state_;
    cs.relative = Relative(b->transform(), c->transform());
    cs.inBody = fromCom * toBody * ColliderFrame(*c).ToBt();
  }
  s.body->setCollisionShape(compound.get());
  s.compound = std::move(compound);
  ApplyBodySettings(b);

  btTransform com = bodyPose.ToBt() * Offset(ToBt(s.centerOfMass));
  s.body->setWorldTransform(com);
  s.body->setInterpolationWorldTransform(com);
  s.lastPose = bodyPose;
  EnsureCore().world.addRigidBody(s.body.get());
  s.added = true;
  PlaceTriggers(b);
  for (Joint* j : joints_)
    if (j->GetComponent<Rigidbody>() == b || j->connectedBody() == b) MarkDirty(j);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody* b) {
  auto& s = b->State();
  btRigidBody& rb = *s.body;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b->isKinematic()) {
    rb.setMassProps(0, btVector3(0, 0, 0));  // this marks the body static, which it is not
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setMassProps(std::max(b->mass(), 1e-6f), s.inertia);
    rb.setCollisionFlags(flags);
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  rb.updateInertiaTensor();
  rb.setDamping(0, 0);  // drag is applied by the step, in the engine's own terms
  if (b->useGravity()) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity_));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  RigidbodyConstraints k = b->constraints();
  auto free = [&](RigidbodyConstraints f) { return HasFlag(k, f) ? btScalar(0) : btScalar(1); };
  btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                   free(RigidbodyConstraints::FreezePositionZ));
  btVector3 angular(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                    free(RigidbodyConstraints::FreezeRotationZ));
  rb.setLinearFactor(linear);
  rb.setAngularFactor(angular);
  rb.setLinearVelocity(rb.getLinearVelocity() * linear);
  rb.setAngularVelocity(rb.getAngularVelocity() * angular);
}

void PhysicsWorld::PlaceTriggers(Rigidbody* b) {
  auto& s = b->State();
  for (Collider* c : s.triggers) {
    btCollisionObject* o = c->state_->object.get();
    if (!o) continue;
    // Both transforms are about the centre of mass, so no further offset is needed.
    o->setWorldTransform(s.body->getWorldTransform() * c->state_->inBody);
    if (core_ && o->getBroadphaseHandle()) core_->world.updateSingleAabb(o);
  }
}

// --- joints --------------------------------------------------------------------

void PhysicsWorld::DropJoint(Joint* j) {
  auto& s = *j->state_;
  // The world must let go of the constraint before it is freed.
  if (s.constraint && core_) core_->world.removeConstraint(s.constraint.get());
  s.constraint.reset();
  s.bodyA = s.bodyB = nullptr;
}

// Compares the bodies the constraint was built on, not connectedBody(), which may name another by
// now.
void PhysicsWorld::DropJointsOf(Rigidbody* b) {
  btRigidBody* rb = b->State().body.get();
  for (Joint* j : joints_)
    if (j->state_->bodyA == rb || j->state_->bodyB == rb) {
      DropJoint(j);
      MarkDirty(j);
    }
}

void PhysicsWorld::BuildJoint(Joint* j) {
  auto& s = *j->state_;
  DropJoint(j);
  if (!s.inWorld) return;
  Rigidbody* a = j->GetComponent<Rigidbody>();
  if (!a) {
    if (!s.reportedMissingBody)
      Log::Error(j->type().name + " on \"" + j->transform()->Path() + "\" needs a Rigidbody on its object");
    s.reportedMissingBody = true;
    return;
  }
  Rigidbody* b = j->connectedBody();
  if (!a->State().added || (b && !b->State().added)) return;  // it takes hold once both bodies are in
  // Taken once and reused by later rebuilds, so that a sagging joint does not become the new rest
  // pose. With unrotated bodies at x = 1 and x = 3 and the joint at x = 2, frameA lies at 1 and
  // frameB at -1. Without a connected body, frameB is the world frame itself.
  if (!s.frameA) {
    JointFrame w = j->WorldFrame();
    btTransform frame = ToBt(w.position, w.rotation.normalized());
    s.frameA = PoseOf(*a->transform()).ToBt().inverse() * frame;
    s.frameB = b ? PoseOf(*b->transform()).ToBt().inverse() * frame : frame;
  }
  // The stored frames are relative to the transforms, so a shifted centre of mass changes only
  // this offset: a frame at x = 1 with the centre at 0.25 gives 0.75.
  btTransform inA = Offset(-ToBt(a->State().centerOfMass)) * *s.frameA;
  btTransform inB = b ? Offset(-ToBt(b->State().centerOfMass)) * *s.frameB : *s.frameB;
  btRigidBody& rbB = b ? *b->State().body : btTypedConstraint::getFixedBody();
  s.constraint = j->MakeConstraint(*a->State().body, rbB, inA, inB);
  // Bullet's second argument switches collisions between the linked bodies off, hence the
  // negation.
  EnsureCore().world.addConstraint(s.constraint.get(), !j->enableCollision());
  s.bodyA = a->State().body.get();
  s.bodyB = b ? b->State().body.get() : nullptr;
}

// --- settings ------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  if (core_) core_->world.setGravity(ToBt(g));
  // Bullet hands new world gravity to active bodies only; the loop reaches the sleeping ones too
  // and wakes them. Bodies not yet added read gravity_ when they are rebuilt.
  for (Rigidbody* b : bodies_)
    if (b->State().added && b->useGravity()) {
      b->State().body->setGravity(ToBt(g));
      b->State().body->activate(true);
    }
}

void PhysicsWorld::SetMatrix(const LayerCollisionMatrix& m) {
  // Both directions must agree: if a allows b but b leaves a out, the pair is off both ways.
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) matrix_.Set(a, b, m.Collide(a, b) && m.Collide(b, a));
  if (!core_) return;
  auto& objects = core_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) CleanPairsOf(objects[i]);
}

void PhysicsWorld::CleanPairsOf(btCollisionObject* o) {
  // Dropping the pair's algorithms drops its contacts; the next step asks the
  // rules afresh.
  if (!o || !core_ || !o->getBroadphaseHandle()) return;
  WakeTouching(o);
  core_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &core_->dispatcher);
}

// --- step ----------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  for (size_t i = 0; i < bodies2d_.size(); ++i) bodies2d_[i]->Step(dt);
  Flush();
  if (!core_) return;
  DetectChanges();
  Flush();
  PlaceBodies(true);
  TreesChanged();
  DriveWheels(dt);
  ApplyDrag(dt);
  for (Rigidbody* b : bodies_) b->State().velocityBeforeStep = FromBt(b->State().body->getLinearVelocity());
  core_->world.stepSimulation(dt, 0);
  RebuildStaticTree();
  WriteBack();
  TreesChanged();
  GatherContacts();
  DeliverContacts();
}

void PhysicsWorld::RebuildStaticTree() {
  // The broadphase files colliders that stay put in a tree of their own and
  // grows it one insertion at a time; rebuilt whole it answers rays faster.
  btDbvt& fixed = core_->broadphase.m_sets[1];
  if (fixed.m_leaves == core_->fixedLeavesAtRebuild) return;
  fixed.optimizeTopDown();
  core_->broadphase.m_fixedleft = 0;  // its own piecemeal tidying would only undo the rebuild
  core_->fixedLeavesAtRebuild = fixed.m_leaves;
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  if (!core_) return;
  DetectChanges();
  Flush();
  PlaceBodies(false);
  TreesChanged();
}

void PhysicsWorld::UpdateAttached(Rigidbody* b, Collider* c) {
  auto& s = b->State();
  auto& cs = *c->state_;
  Pose rel = Relative(b->transform(), c->transform());
  if (Near(rel, cs.relative)) return;
  if (!b->isKinematic() || s.dirty) {
    MarkDirty(b);  // a dynamic body's mass spreads differently now
    return;
  }
  // An animated part of a kinematic body: move the shape alone.
  cs.relative = rel;
  btTransform toBody = PoseOf(*b->transform()).ToBt().inverse();
  cs.inBody = Offset(-ToBt(s.centerOfMass)) * toBody * ColliderFrame(*c).ToBt();
  auto it = std::find(s.solids.begin(), s.solids.end(), c);
  if (it != s.solids.end()) s.compound->updateChildTransform(int(it - s.solids.begin()), cs.inBody);
}

// Compares each collider with what was last seen. A new scale needs a new shape, a new layer only
// fresh pairs, and a moved static collider only a new place.
void PhysicsWorld::DetectChanges() {
  for (Collider* c : colliders_) {
    auto& s = *c->state_;
    if (!s.shape || s.dirty) continue;
    const Transform* t = c->transform();
    if (!SameVector(t->lossyScale(), s.lastScale)) {
      MarkDirty(c);
      continue;
    }
    if (int layer = c->gameObject()->layer(); layer != s.lastLayer) {
      s.lastLayer = layer;
      // A solid on a body has no object of its own, so the pairs to clean are the body's.
      CleanPairsOf(s.body && !c->isTrigger() ? s.body->State().body.get() : s.object.get());
    }
    if (s.body) {
      // A collider on the body's own object cannot shift against it.
      if (c->gameObject() != s.body->gameObject()) UpdateAttached(s.body, c);
      continue;
    }
    Pose p = PoseOf(*t);
    if (p == s.lastPose) continue;
    s.lastPose = p;
    s.object->setWorldTransform(ColliderFrame(*c).ToBt());
    // The step does not refresh the bounds of sleeping objects, so this has to be done by hand.
    core_->world.updateSingleAabb(s.object.get());
  }
}

void PhysicsWorld::PlaceBodies(bool stepping) {
  for (Rigidbody* b : bodies_) {
    auto& s = b->State();
    if (!s.added) continue;
    btRigidBody& rb = *s.body;
    Pose current = PoseOf(*b->transform());
    Pose target = current;
    bool moved = stepping && (s.movePosition || s.moveRotation);
    if (moved) {
      // A request may give only one half; the other is filled from the current pose.
      target = {s.movePosition.value_or(current.position), s.moveRotation.value_or(current.rotation).normalized()};
      s.movePosition.reset();
      s.moveRotation.reset();
    }
    btTransform com = target.ToBt() * Offset(ToBt(s.centerOfMass));
    if (b->isKinematic()) {
      // Bullet gives a kinematic body the velocity of this move, so it pushes.
      rb.setWorldTransform(com);
      // The transform itself gets the target after the step, in WriteBack.
      if (moved) s.pendingWrite = target;
    } else if (moved || !(current == s.lastPose)) {
      // WriteBack records the pose it leaves, so a difference means that the transform was moved
      // from outside. The body jumps there with its velocity kept, and is woken because its
      // support may be gone.
      rb.setWorldTransform(com);
      rb.setInterpolationWorldTransform(com);
      rb.activate(true);
    } else {
      continue;
    }
    // During a step Bullet refreshes the bounds of active bodies itself.
    if (!stepping) core_->world.updateSingleAabb(&rb);
    s.lastPose = current;
    PlaceTriggers(b);
  }
}

// Dividing cannot turn a velocity round: drag 100 at dt 0.02 divides by 3, where multiplying by 1
// - 2 would reverse it.
void PhysicsWorld::ApplyDrag(float dt) {
  for (Rigidbody* b : bodies_) {
    btRigidBody& rb = *b->State().body;
    if (!b->State().added || b->isKinematic() || !rb.isActive()) continue;
    // Content may hold any number; drag only ever slows.
    rb.setLinearVelocity(rb.getLinearVelocity() / (1 + std::max(0.0f, b->drag()) * dt));
    rb.setAngularVelocity(rb.getAngularVelocity() / (1 + std::max(0.0f, b->angularDrag()) * dt));
  }
}

void PhysicsWorld::DriveWheels(float dt) {
  // Each wheel's body once a step; the list keeps its room between steps.
  wheelBodies_.clear();
  for (WheelCollider* w : wheels_) wheelBodies_.push_back(w->attachedRigidbody());
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i];
    Rigidbody* body = wheelBodies_[i];
    if (!body || !body->State().added) {
      w->grounded_ = false;
      continue;
    }
    const int count = int(std::count(wheelBodies_.begin(), wheelBodies_.end(), body));
    w->Simulate(*body, count, dt);
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    auto& s = b->State();
    if (!s.added) continue;
    Transform* t = b->transform();
    if (!b->isKinematic()) {
      // A sleeping body has not moved, so its transform is left untouched.
      if (!s.body->isActive()) continue;
      // Takes the centre of mass back out: an unrotated body with its centre at (0, 1, 0) that
      // Bullet has at (0, 3, 0) puts its transform at (0, 2, 0).
      Pose p = FromBt(s.body->getWorldTransform() * Offset(-ToBt(s.centerOfMass)));
      t->SetPosition(p.position);
      t->SetRotation(p.rotation);
      // Queries until the next step see where the body is now.
      core_->world.updateSingleAabb(s.body.get());
      PlaceTriggers(b);
    } else if (s.pendingWrite) {
      t->SetPosition(s.pendingWrite->position);
      t->SetRotation(s.pendingWrite->rotation);
      s.pendingWrite.reset();
    }
  }
  // A second pass, because writing a parent also moves the bodies below it. A pose recorded too
  // early would look like an outside move to PlaceBodies.
  for (Rigidbody* b : bodies_) b->State().lastPose = PoseOf(*b->transform());
}

}  // namespace Engine
