#pragma once
// A wheel on a car's Rigidbody (found on the wheel's object or above it): a
// ray down the wheel's suspension finds the ground, a spring holds the car
// up, and the tyre pushes it along and sideways within the grip the friction
// curves allow. The wheel itself is no shape: queries and contacts pass it by.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Engine {

class Rigidbody;

// The suspension's spring. Under its share of the car's weight the wheel
// rests at `targetPosition` of its travel (0 fully up, 1 fully down).
struct JointSpring {
  float spring = 35000.0f;  // newtons per metre
  float damper = 4500.0f;   // newtons per metre per second
  float targetPosition = 0.5f;
  template <class V>
  void Reflect(V& v) {
    v("Spring", spring);
    v("Damper", damper);
    v("TargetPosition", targetPosition);
  }
};

// Grip as a multiple of the wheel's load, by slip. A tyre holds up to
// extremumValue; pushed past it, it slides, its grip falling along the curve
// from extremumSlip to asymptoteValue at asymptoteSlip. Forward slip is the
// tread's speed over the ground speed minus one; sideways slip is the
// sideways speed over the forward speed (both speeds at least 1 m/s).
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;  // scales the whole curve
  template <class V>
  void Reflect(V& v) {
    v("ExtremumSlip", extremumSlip);
    v("ExtremumValue", extremumValue);
    v("AsymptoteSlip", asymptoteSlip);
    v("AsymptoteValue", asymptoteValue);
    v("Stiffness", stiffness);
  }
  // Grip per unit of load at `slip` (its size), past the peak.
  float Sliding(float slip) const;
};

class WheelCollider final : public Behaviour {
  TW_REFLECT(WheelCollider, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("Center", center_);
    v("Radius", radius_);
    v("Mass", mass_);
    v("SuspensionDistance", suspensionDistance_);
    v("SuspensionSpring", suspensionSpring_);
    v("ForwardFriction", forwardFriction_);
    v("SidewaysFriction", sidewaysFriction_);
  }
  // The wheel's centre with the suspension fully up, in local space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = std::max(0.01f, radius); }
  float mass() const { return mass_; }
  void SetMass(float mass) { mass_ = std::max(0.01f, mass); }
  // How far the wheel drops below `center` with the suspension fully down.
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float distance) { suspensionDistance_ = std::max(0.0f, distance); }
  const JointSpring& suspensionSpring() const { return suspensionSpring_; }
  void SetSuspensionSpring(const JointSpring& spring) { suspensionSpring_ = spring; }
  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& curve) { forwardFriction_ = curve; }
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& curve) { sidewaysFriction_ = curve; }

  // Newton metres; positive drives forward.
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque) { motorTorque_ = torque; }
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque) { brakeTorque_ = std::max(0.0f, torque); }
  // Degrees about the wheel's up axis; positive steers right.
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

  bool isGrounded() const { return grounded_; }
  float rpm() const;
  float forwardSlip() const { return forwardSlip_; }
  float sidewaysSlip() const { return sidewaysSlip_; }
  Rigidbody* attachedRigidbody() const;
  // Where the wheel is drawn: on its suspension, steered and turned by its spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  void OnEnable() override;
  void OnDisable() override;
  ~WheelCollider() override;

 private:
  friend class PhysicsWorld;
  // One physics step of this wheel on `body`, which `wheelsOnBody` wheels share.
  void Simulate(Rigidbody& body, int wheelsOnBody, float dt);
  void Spin(float dt);  // motor and brake on the wheel alone
  Vector3 SuspensionTop() const;
  Vector3 SuspensionUp() const;
  // Content may hold zeros; the wheel keeps some size and weight.
  float Inertia() const { return 0.5f * std::max(0.01f, mass_) * std::max(0.01f, radius_ * radius_); }

  Vector3 center_;
  float radius_ = 0.5f;
  float mass_ = 20.0f;
  float suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;

  bool grounded_ = false;
  float extension_ = 0.0f;       // how far down the suspension the wheel is
  float angularVelocity_ = 0.0f; // radians per second about the axle
  float spinAngle_ = 0.0f;       // degrees
  float forwardSlip_ = 0.0f;
  float sidewaysSlip_ = 0.0f;
};

}  // namespace Engine
