#include "platform/physics/wheel_collider.h"

#include "platform/physics/world_internal.h"

namespace Engine {

namespace {

// The tyre gives what is asked up to its peak grip; asked for more, it
// slides and gives what the curve allows at the slip it slides with.
float Grip(const WheelFrictionCurve& curve, float needed, float slip, float load) {
  float peak = curve.extremumValue * curve.stiffness * load;
  if (std::fabs(needed) <= peak) return needed;
  return Mathf::Sign(needed) * curve.Sliding(std::fabs(slip)) * curve.stiffness * load;
}

float SlipBase(float speed) { return std::max(std::fabs(speed), 1.0f); }

}  // namespace

float WheelFrictionCurve::Sliding(float slip) const {
  if (asymptoteSlip <= extremumSlip || slip >= asymptoteSlip) return asymptoteValue;
  float t = (std::max(slip, extremumSlip) - extremumSlip) / (asymptoteSlip - extremumSlip);
  return Mathf::LerpUnclamped(extremumValue, asymptoteValue, t);
}

WheelCollider::~WheelCollider() { PhysicsWorld::Get().Leave(this); }

void WheelCollider::OnEnable() { PhysicsWorld::Get().Enter(this); }

void WheelCollider::OnDisable() {
  PhysicsWorld::Get().Leave(this);
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return PhysicsWorld::Get().FindBody(this); }

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * Mathf::PI); }

Vector3 WheelCollider::SuspensionTop() const { return transform()->TransformPoint(center_); }

Vector3 WheelCollider::SuspensionUp() const { return transform()->up(); }

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  position = SuspensionTop() - SuspensionUp() * extension_;
  rotation = transform()->rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up()) *
             Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

void WheelCollider::Spin(float dt) {
  float inertia = Inertia();
  angularVelocity_ += motorTorque_ / inertia * dt;
  angularVelocity_ = Mathf::MoveTowards(angularVelocity_, 0.0f, brakeTorque_ / inertia * dt);
}

void WheelCollider::Simulate(Rigidbody& body, int wheelsOnBody, float dt) {
  PhysicsWorld& world = PhysicsWorld::Get();
  Vector3 up = SuspensionUp();
  CastQuery q;
  q.origin = ToBt(SuspensionTop());
  q.direction = ToBt(-up);
  q.maxDistance = suspensionDistance_ + radius_;
  int layer = gameObject()->layer();
  q.layerMask = unsigned(layer) < 32 ? world.matrix().rows[size_t(layer)] : 0;
  q.hitTriggers = false;
  q.ignoreBody = &body;
  RaycastHit ground;
  float previous = extension_;
  grounded_ = world.CastNearest(q, ground);
  Spin(dt);
  if (!grounded_) {
    extension_ = suspensionDistance_;
    forwardSlip_ = sidewaysSlip_ = 0.0f;
    spinAngle_ = Mathf::Repeat(spinAngle_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
    return;
  }
  extension_ = Mathf::Clamp(ground.distance - radius_, 0.0f, suspensionDistance_);

  // The spring carries the wheel's share of the car and pushes back from
  // where it rests; the damper resists the suspension's speed.
  float sprung = std::max(1e-3f, body.mass()) / float(wheelsOnBody);
  float rest = suspensionSpring_.targetPosition * suspensionDistance_;
  float load = sprung * Physics::gravity().magnitude() + suspensionSpring_.spring * (rest - extension_) +
               suspensionSpring_.damper * (previous - extension_) / dt;
  load = std::max(0.0f, load);

  Vector3 n = ground.normal;
  Quaternion steer = transform()->rotation() * Quaternion::AngleAxis(steerAngle_, Vector3::up());
  Vector3 forward = Vector3::ProjectOnPlane(steer * Vector3::forward(), n).normalized();
  Vector3 side = Vector3::Cross(n, forward);
  Vector3 v = body.GetPointVelocity(ground.point);
  float along = Vector3::Dot(v, forward), across = Vector3::Dot(v, side);

  // Along: the force that makes tread and ground meet at one speed within
  // this step, shared between the wheel's inertia and its share of the car.
  float inertia = Inertia();
  float treadGap = angularVelocity_ * radius_ - along;
  float forwardNeed = treadGap / (dt * (radius_ * radius_ / inertia + 1.0f / sprung));
  float forwardForce = Grip(forwardFriction_, forwardNeed, treadGap / SlipBase(along), load);
  angularVelocity_ -= forwardForce * radius_ * dt / inertia;
  forwardSlip_ = (angularVelocity_ * radius_ - along) / SlipBase(along);

  // Across: the force that stops the sideways slide within this step.
  sidewaysSlip_ = across / SlipBase(along);
  float sideForce = Grip(sidewaysFriction_, -across * sprung / dt, sidewaysSlip_, load);

  body.AddForceAtPosition(up * load + forward * forwardForce + side * sideForce, ground.point);
  spinAngle_ = Mathf::Repeat(spinAngle_ + angularVelocity_ * dt * Mathf::Rad2Deg, 360.0f);
}

}  // namespace Engine
