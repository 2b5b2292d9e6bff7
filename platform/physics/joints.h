#pragma once
// Joints tie the Rigidbody on their own object to a connected body, or to
// the world when there is none. The pose of the two at the moment the joint
// first takes hold is its rest pose.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <memory>

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Engine {

class Rigidbody;
struct JointState;

struct JointFrame {
  Vector3 position;
  Quaternion rotation;  // its X axis is the twist axis
};

class Joint : public Behaviour {
  TW_REFLECT(Joint, Behaviour)
 public:
  Joint();
  ~Joint() override;
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("ConnectedBody", connectedBody_);
    v("EnableCollision", enableCollision_);
  }
  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  // Off by default: the two bodies pass through each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Anchor or axes changed: the joint takes hold again from the current pose.
  void Refresh();

 private:
  friend class PhysicsWorld;
  // The joint's frame in world space.
  virtual JointFrame WorldFrame() const = 0;
  virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                            const btTransform& inB) const = 0;

  Ref<Rigidbody> connectedBody_;
  bool enableCollision_ = false;
  std::unique_ptr<JointState> state_;
};

// A ball joint with limits, for ragdoll bones: twist about `axis` between the
// low and high limits, swing about `swingAxis` up to swing1 and about the
// axis square to both up to swing2. Degrees; anchor and axes in local space.
class CharacterJoint final : public Joint {
  TW_REFLECT(CharacterJoint, Joint)
 public:
  template <class V>
  void Reflect(V& v) {
    Joint::Reflect(v);
    v("Anchor", anchor_);
    v("Axis", axis_);
    v("SwingAxis", swingAxis_);
    v("LowTwistLimit", lowTwistLimit_);
    v("HighTwistLimit", highTwistLimit_);
    v("Swing1Limit", swing1Limit_);
    v("Swing2Limit", swing2Limit_);
  }
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(Vector3 anchor);
  Vector3 axis() const { return axis_; }
  void SetAxis(Vector3 axis);
  Vector3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(Vector3 axis);
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  void SetTwistLimits(float low, float high);
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetSwingLimits(float swing1, float swing2);

 private:
  JointFrame WorldFrame() const override;
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                    const btTransform& inB) const override;

  Vector3 anchor_;
  Vector3 axis_ = Vector3::right();
  Vector3 swingAxis_ = Vector3::up();
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
};

// Holds the two bodies in their rest pose.
class FixedJoint final : public Joint {
  TW_REFLECT(FixedJoint, Joint)
 public:
  template <class V>
  void Reflect(V& v) {
    Joint::Reflect(v);
  }

 private:
  JointFrame WorldFrame() const override;
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& inA,
                                                    const btTransform& inB) const override;
};

}  // namespace Engine
