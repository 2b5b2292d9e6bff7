/*
 * Fronts one Bullet body per component. Setters store the value in a plain field and, through
 * Refresh, mark a body that is in the world as dirty; pose and mass-centre readers call Flush
 * first, so that pending changes are in place. The Bullet body, its shape and any requested moves
 * live in a state object built on first use. Velocities and forces go straight to the Bullet body,
 * while MovePosition and MoveRotation only leave a request in the state.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/world_internal.h"

#include <nlohmann/json.hpp>

namespace Engine {

// A lone bad name is reported and leaves `v` as it was. A list replaces `v` whole: an empty one
// gives None, and a bad entry adds no flag.
void FieldTraits<RigidbodyConstraints>::Load(const Json& j, RigidbodyConstraints& v, LoadContext& ctx) {
  auto parse = [&ctx](const Json& item, RigidbodyConstraints& out) {
    std::string name;
    if (!Detail::LoadEnumName(item, name, ctx)) return;
    if (auto parsed = EnumParse<RigidbodyConstraints>(name))
      out = *parsed;
    else
      ctx.Error("one of " + EnumNameList<RigidbodyConstraints>() + ", not \"" + name + "\"");
  };
  if (!j.is_array()) {
    parse(j, v);
    return;
  }
  RigidbodyConstraints all = RigidbodyConstraints::None;
  for (size_t i = 0; i < j.size(); ++i) {
    RigidbodyConstraints one = RigidbodyConstraints::None;
    ctx.Push(i);
    parse(j[i], one);
    ctx.Pop();
    // FreezePositionX with FreezeRotationZ gives 2 | 64 = 66.
    all = all | one;
  }
  v = all;
}

namespace {
btTransform Offset(Vector3 v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Asking State() here would build a body just to drop it, so the raw pointer is tested.
  if (state_) PhysicsWorld::Get().Forget(this);
}

// Const readers may be the first to ask, hence the mutable `state_`. The Bullet body keeps a bare
// pointer to the compound shape, so the compound must live as long as the body does.
RigidbodyState& Rigidbody::State() const {
  if (!state_) {
    state_ = std::make_unique<RigidbodyState>();
    state_->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, state_->compound.get());
    state_->body = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet object back to its component.
    state_->body->setUserPointer(const_cast<Rigidbody*>(this));
    state_->body->setUserIndex(kBodyObject);
  }
  return *state_;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Enter(this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().Leave(this); }

void Rigidbody::Refresh() {
  if (State().inWorld) PhysicsWorld::Get().MarkDirty(this);
}

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of 0 to mean a static body, so the mass stays above it.
  mass_ = std::max(1e-6f, mass);
  Refresh();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  Refresh();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Refresh();
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detect == detectCollisions_) return;
  detectCollisions_ = detect;
  Refresh();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  Refresh();
}

Vector3 Rigidbody::centerOfMass() const {
  PhysicsWorld::Get().Flush();
  // A centre set by code wins over the one held in the state.
  return State().explicitCenterOfMass.value_or(State().centerOfMass);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  State().explicitCenterOfMass = local;
  Refresh();
}

void Rigidbody::ResetCenterOfMass() {
  State().explicitCenterOfMass.reset();
  Refresh();
}

Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

Vector3 Rigidbody::position() const {
  PhysicsWorld::Get().Flush();
  if (!State().added) return transform()->position();
  // Bullet's transform sits at the centre of mass, so step back to the object's origin. With the
  // centre at (0, 1, 0) and an unturned body at (0, 5, 0), the origin is (0, 4, 0).
  return FromBt((State().body->getWorldTransform() * Offset(-State().centerOfMass)).getOrigin());
}

Quaternion Rigidbody::rotation() const {
  PhysicsWorld::Get().Flush();
  if (!State().added) return transform()->rotation();
  return FromBt(State().body->getWorldTransform().getRotation());
}

Vector3 Rigidbody::velocity() const { return FromBt(State().body->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 velocity) {
  // The factor is applied per axis: where it is 0, the velocity asked for is dropped.
  State().body->setLinearVelocity(ToBt(velocity) * State().body->getLinearFactor());
  State().body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(State().body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
  State().body->setAngularVelocity(ToBt(angularVelocity) * State().body->getAngularFactor());
  State().body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Bullet wants the arm from the centre of mass in world axes, despite the call's name. A spin of
  // 2 rad/s about Z with an arm of 3 m along X adds 6 m/s along Y.
  return FromBt(State().body->getVelocityInLocalPoint(ToBt(worldPoint - worldCenterOfMass())));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  PhysicsWorld::Get().Flush();  // the mass must be the body's own
  if (isKinematic_) return;
  btRigidBody& rb = *State().body;
  rb.activate(true);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again, which cancels this factor: 3 m/s² on 2 kg is applied as
      // 6 N.
      rb.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      rb.applyCentralImpulse(ToBt(force * mass_));
      break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  PhysicsWorld::Get().Flush();
  if (isKinematic_) return;
  btRigidBody& rb = *State().body;
  rb.activate(true);
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Scale by the inertia about each principal axis, so the turn is the same for every body.
    const btMatrix3x3& r = rb.getWorldTransform().getBasis();
    // In Bullet a vector times a matrix uses the transpose, which for a rotation is the inverse:
    // this goes from world to body axes.
    btVector3 local = t * r;
    btVector3 inv = rb.getInvInertiaDiagLocal();
    // Dividing by the inverse inertia multiplies by the inertia: 3 asked at an inverse of 0.5
    // becomes 6. An inverse of 0 marks an axis the body can't turn about, so that part is dropped
    // instead of dividing by zero.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    t = r * local;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    rb.applyTorque(t);
  else
    rb.applyTorqueImpulse(t);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  PhysicsWorld::Get().Flush();
  if (isKinematic_) return;
  btRigidBody& rb = *State().body;
  rb.activate(true);
  btVector3 f = ToBt(mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass_ : force);
  btVector3 arm = ToBt(position - worldCenterOfMass());
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    rb.applyForce(f, arm);
  else
    rb.applyImpulse(f, arm);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  PhysicsWorld::Get().Flush();
  // Stays the point of attack when the body has no solid colliders.
  Vector3 at = worldCenterOfMass();
  float best = Mathf::Infinity;
  for (Collider* c : State().solids) {
    Vector3 p = c->ClosestPoint(position);
    if (float d = (p - position).sqrMagnitude(); d < best) {
      best = d;
      at = p;
    }
  }
  float distance = Vector3::Distance(at, position);
  if (radius > 0 && distance > radius) return;
  // At radius 4 and distance 1 the push keeps 1 - 1/4 = 0.75 of its force. Distance is measured to
  // the real centre; only the direction uses the lowered one.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vector3 direction = (at - (position - Vector3::up() * upwardsModifier)).normalized();
  // The point and the lowered centre coincide, which leaves no direction to push in.
  if (direction == Vector3::zero()) direction = Vector3::up();
  AddForceAtPosition(direction * (force * falloff), at, mode);
}

// Only the last request counts, as a later call overwrites an earlier one.
void Rigidbody::MovePosition(Vector3 position) { State().movePosition = position; }

void Rigidbody::MoveRotation(Quaternion rotation) { State().moveRotation = rotation; }

void Rigidbody::Sleep() {
  btRigidBody& rb = *State().body;
  if (isKinematic_) return;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  rb.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { State().body->activate(true); }

bool Rigidbody::IsSleeping() const { return State().body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace Engine
