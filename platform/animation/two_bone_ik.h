#pragma once
// Inverse kinematics as data the renderer reads: two-bone chains (an arm:
// shoulder, elbow, hand) that reach for a target, and the rig that switches
// and weighs them. Solving reads the bones' current world pose and returns the
// reached pose without writing the transforms, so the renderer can apply it on
// top of whatever pose it draws each frame, at any weight, without the result
// feeding into the next frame.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <optional>
#include <vector>

namespace Engine {

// World poses of the three bones of a chain.
struct TwoBoneIKChain {
  Vector3 rootPosition, midPosition, tipPosition;
  Quaternion rootRotation, midRotation, tipRotation;
};

struct TwoBoneIKGoal {
  Vector3 targetPosition;
  Quaternion targetRotation;
  Vector3 hintPosition;  // the side the middle joint bends towards
  float positionWeight = 1;
  float rotationWeight = 1;
  float hintWeight = 0;  // 0: keep the bend plane of the current pose
};

// The chain turned at its root and middle joints so that the tip reaches the
// goal's position, blended from the current tip by positionWeight; a target
// out of reach gets the stretched chain pointing at it. Bone lengths stay.
// The tip's rotation blends from its current one to the target's by
// rotationWeight. A chain with a bone of no length comes back unchanged.
TwoBoneIKChain SolveTwoBoneIK(const TwoBoneIKChain& pose, const TwoBoneIKGoal& goal);

class TwoBoneIKConstraint : public Behaviour {
  TW_REFLECT(TwoBoneIKConstraint, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("weight", weight_);
    v("root", root_);
    v("mid", mid_);
    v("tip", tip_);
    v("target", target_);
    v("hint", hint_);
    v("targetPositionWeight", targetPositionWeight_);
    v("targetRotationWeight", targetRotationWeight_);
    v("hintWeight", hintWeight_);
  }

  Transform* root() const { return root_.get(); }
  Transform* mid() const { return mid_.get(); }
  Transform* tip() const { return tip_.get(); }
  Transform* target() const { return target_.get(); }
  Transform* hint() const { return hint_.get(); }
  void SetBones(Transform* root, Transform* mid, Transform* tip);
  void SetTarget(Transform* target) { target_.Reset(target); }
  void SetHint(Transform* hint) { hint_.Reset(hint); }

  // All read clamped to 0..1.
  float weight() const { return Mathf::Clamp01(weight_); }
  float targetPositionWeight() const { return Mathf::Clamp01(targetPositionWeight_); }
  float targetRotationWeight() const { return Mathf::Clamp01(targetRotationWeight_); }
  float hintWeight() const { return Mathf::Clamp01(hintWeight_); }
  void SetWeight(float weight) { weight_ = weight; }
  void SetTargetPositionWeight(float weight) { targetPositionWeight_ = weight; }
  void SetTargetRotationWeight(float weight) { targetRotationWeight_ = weight; }
  void SetHintWeight(float weight) { hintWeight_ = weight; }

  // The reached pose, every weight multiplied by `rigWeight` and this
  // constraint's weight; none while a bone or the target is missing.
  std::optional<TwoBoneIKChain> Solve(float rigWeight = 1) const;

 private:
  float weight_ = 1;
  Ref<Transform> root_, mid_, tip_, target_, hint_;
  float targetPositionWeight_ = 1;
  float targetRotationWeight_ = 1;
  float hintWeight_ = 1;
};

// The rig of a character: the enabled TwoBoneIKConstraints on its object and
// below, switched by the builder's enabled flag and scaled by its weight.
class RigBuilder : public Behaviour {
  TW_REFLECT(RigBuilder, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("weight", weight_);
  }

  float weight() const { return Mathf::Clamp01(weight_); }
  void SetWeight(float weight) { weight_ = weight; }

  struct Result {
    TwoBoneIKConstraint* constraint;
    TwoBoneIKChain pose;
  };
  // The solved chains in hierarchy order; none while the rig is disabled or
  // weighs nothing.
  std::vector<Result> Evaluate() const;

 private:
  float weight_ = 1;
};

}  // namespace Engine
