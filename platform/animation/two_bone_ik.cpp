#include "platform/animation/two_bone_ik.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kTiny = 1e-10f;

// The angle in radians between sides a and b of a triangle whose third side is
// `opposite`; sides too long to close the triangle give the straight angle.
float TriangleAngle(float opposite, float a, float b) {
  return std::acos(Mathf::Clamp((a * a + b * b - opposite * opposite) / (2 * a * b), -1.0f, 1.0f));
}

// The axis the middle joint bends around: the pose's own bend plane keeps the
// elbow where the animation had it; a straight chain takes the hint's side,
// then the target's, then any side.
Vector3 BendAxis(Vector3 ab, Vector3 bc, Vector3 toTarget, Vector3 toHint, bool hasHint) {
  Vector3 axis = Vector3::Cross(ab, bc);
  if (axis.sqrMagnitude() < kTiny && hasHint) axis = Vector3::Cross(toHint, bc);
  if (axis.sqrMagnitude() < kTiny) axis = Vector3::Cross(toTarget, bc);
  if (axis.sqrMagnitude() < kTiny) axis = Vector3::Cross(bc, Vector3::right());
  if (axis.sqrMagnitude() < kTiny) axis = Vector3::Cross(bc, Vector3::forward());
  return axis.normalized();
}

// Turns the whole chain by `turn` around the root.
void TurnChain(TwoBoneIKChain& chain, Quaternion turn) {
  chain.midPosition = chain.rootPosition + turn * (chain.midPosition - chain.rootPosition);
  chain.tipPosition = chain.rootPosition + turn * (chain.tipPosition - chain.rootPosition);
  chain.rootRotation = turn * chain.rootRotation;
  chain.midRotation = turn * chain.midRotation;
}

// Swings the middle joint around the root-tip line towards the hint; the tip
// stays where it is.
void SwingTowardsHint(TwoBoneIKChain& chain, Vector3 hint, float weight, float reach) {
  const Vector3 ac = chain.tipPosition - chain.rootPosition;
  if (ac.sqrMagnitude() < kTiny) return;
  const Vector3 axis = ac.normalized();
  const Vector3 ab = Vector3::ProjectOnPlane(chain.midPosition - chain.rootPosition, axis);
  const Vector3 ah = Vector3::ProjectOnPlane(hint - chain.rootPosition, axis);
  // A nearly straight chain has no elbow direction to swing.
  if (ab.sqrMagnitude() <= reach * reach * 0.001f || ah.sqrMagnitude() < kTiny) return;
  TurnChain(chain, Quaternion::AngleAxis(Vector3::SignedAngle(ab, ah, axis) * weight, axis));
}

}  // namespace

TwoBoneIKChain SolveTwoBoneIK(const TwoBoneIKChain& pose, const TwoBoneIKGoal& goal) {
  TwoBoneIKChain out = pose;
  const Vector3 a = pose.rootPosition;
  const Vector3 ab = pose.midPosition - a, bc = pose.tipPosition - pose.midPosition;
  const float abLength = ab.magnitude(), bcLength = bc.magnitude();
  if (abLength * abLength < kTiny || bcLength * bcLength < kTiny) return out;
  const float hintWeight = Mathf::Clamp01(goal.hintWeight);

  const Vector3 target = Vector3::Lerp(pose.tipPosition, goal.targetPosition, goal.positionWeight);
  const Vector3 at = target - a;
  const float oldAngle = TriangleAngle((pose.tipPosition - a).magnitude(), abLength, bcLength);
  const float newAngle = TriangleAngle(at.magnitude(), abLength, bcLength);
  const Vector3 axis = BendAxis(ab, bc, at, goal.hintPosition - a, hintWeight > 0);

  // Open or close the middle joint so that the root-tip distance fits, then
  // point the chain at the target.
  const Quaternion bend = Quaternion::AngleAxis((oldAngle - newAngle) * Mathf::Rad2Deg, axis);
  out.tipPosition = pose.midPosition + bend * bc;
  out.midRotation = bend * pose.midRotation;
  TurnChain(out, Quaternion::FromToRotation(out.tipPosition - a, at));
  if (hintWeight > 0) SwingTowardsHint(out, goal.hintPosition, hintWeight, abLength + bcLength);

  out.tipRotation = Quaternion::Slerp(pose.tipRotation, goal.targetRotation, goal.rotationWeight);
  return out;
}

void TwoBoneIKConstraint::SetBones(Transform* root, Transform* mid, Transform* tip) {
  root_.Reset(root);
  mid_.Reset(mid);
  tip_.Reset(tip);
}

std::optional<TwoBoneIKChain> TwoBoneIKConstraint::Solve(float rigWeight) const {
  if (!root_ || !mid_ || !tip_ || !target_) return std::nullopt;
  const float w = weight() * Mathf::Clamp01(rigWeight);
  const TwoBoneIKChain pose{root_->position(), mid_->position(), tip_->position(),
                            root_->rotation(), mid_->rotation(), tip_->rotation()};
  TwoBoneIKGoal goal;
  goal.targetPosition = target_->position();
  goal.targetRotation = target_->rotation();
  goal.positionWeight = targetPositionWeight() * w;
  goal.rotationWeight = targetRotationWeight() * w;
  if (hint_) {
    goal.hintPosition = hint_->position();
    goal.hintWeight = hintWeight() * w;
  }
  return SolveTwoBoneIK(pose, goal);
}

std::vector<RigBuilder::Result> RigBuilder::Evaluate() const {
  std::vector<Result> results;
  if (!isActiveAndEnabled() || weight() <= 0) return results;
  for (TwoBoneIKConstraint* constraint : gameObject()->GetComponentsInChildren<TwoBoneIKConstraint>())
    if (constraint->enabled())
      if (auto pose = constraint->Solve(weight())) results.push_back({constraint, *pose});
  return results;
}

}  // namespace Engine
