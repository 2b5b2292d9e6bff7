/*
 * Describes joints to PhysicsWorld and builds their Bullet constraints. Setters store a value and
 * mark the joint dirty while it is in the world, rather than touching a live constraint.
 * WorldFrame gives the joint's position and axes in world space; MakeConstraint takes the frames
 * relative to each body and returns a new constraint that the caller owns.
 */
#include "platform/physics/joints.h"

#include "platform/physics/world_internal.h"

namespace Engine {

Joint::Joint() : state_(std::make_unique<JointState>()) {}

Joint::~Joint() { PhysicsWorld::Get().Forget(this); }

void Joint::OnEnable() { PhysicsWorld::Get().Enter(this); }

void Joint::OnDisable() { PhysicsWorld::Get().Leave(this); }

void Joint::Refresh() {
  // Both stored frames rest on the old settings, so they go even while the joint is out of the
  // world.
  state_->frameA.reset();
  state_->frameB.reset();
  if (state_->inWorld) PhysicsWorld::Get().MarkDirty(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_.Reset(body);
  Refresh();
}

void Joint::SetEnableCollision(bool enable) {
  // The frames stay: whether the two bodies collide does not move the joint.
  enableCollision_ = enable;
  if (state_->inWorld) PhysicsWorld::Get().MarkDirty(this);
}

// --- CharacterJoint -------------------------------------------------------------

void CharacterJoint::SetAnchor(Vector3 anchor) {
  anchor_ = anchor;
  Refresh();
}

void CharacterJoint::SetAxis(Vector3 axis) {
  axis_ = axis;
  Refresh();
}

void CharacterJoint::SetSwingAxis(Vector3 axis) {
  swingAxis_ = axis;
  Refresh();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
  // Ordered here so that the span in MakeConstraint is not negative: (70, -20) is stored as low
  // -20, high 70.
  lowTwistLimit_ = std::min(low, high);
  highTwistLimit_ = std::max(low, high);
  Refresh();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
  swing1Limit_ = swing1;
  swing2Limit_ = swing2;
  Refresh();
}

JointFrame CharacterJoint::WorldFrame() const {
  const Transform* t = transform();
  Vector3 twist = t->TransformDirection(axis_).normalized();
  if (twist == Vector3::zero()) twist = t->right();
  // Swing must be perpendicular to twist. A swing axis parallel to twist projects to zero, and
  // then up is tried, then forward; those two are perpendicular, so twist cannot be parallel to
  // both.
  Vector3 swing = Vector3::ProjectOnPlane(t->TransformDirection(swingAxis_), twist).normalized();
  if (swing == Vector3::zero()) swing = Vector3::ProjectOnPlane(t->up(), twist).normalized();
  if (swing == Vector3::zero()) swing = Vector3::ProjectOnPlane(t->forward(), twist).normalized();
  // A frame whose X is the twist axis and Y the swing axis.
  return {t->TransformPoint(anchor_), Quaternion::LookRotation(Vector3::Cross(twist, swing), swing)};
}

std::unique_ptr<btTypedConstraint> CharacterJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                                  const btTransform& inA,
                                                                  const btTransform& inB) const {
  // Bullet's twist range is symmetric: turn A's frame to the middle of ours.
  float middle = 0.5f * (lowTwistLimit_ + highTwistLimit_) * Mathf::Deg2Rad;
  // Limits of -20 and 70 degrees give a middle of 25 and a span of 45 to either side, which covers
  // -20 to 70 again.
  float twistSpan = 0.5f * (highTwistLimit_ - lowTwistLimit_) * Mathf::Deg2Rad;
  btTransform turnedA = inA * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
  auto joint = std::make_unique<btConeTwistConstraint>(a, b, turnedA, inB);
  // Bullet names the swing about Z first and the swing about Y second.
  joint->setLimit(btScalar(std::fabs(swing2Limit_) * Mathf::Deg2Rad), btScalar(std::fabs(swing1Limit_) * Mathf::Deg2Rad),
                  btScalar(twistSpan));
  return joint;
}

// --- FixedJoint -------------------------------------------------------------------

JointFrame FixedJoint::WorldFrame() const { return {transform()->position(), transform()->rotation()}; }

std::unique_ptr<btTypedConstraint> FixedJoint::MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                              const btTransform& inB) const {
  return std::make_unique<btFixedConstraint>(a, b, inA, inB);
}

}  // namespace Engine
