#pragma once
// A simulated body. The colliders on its object and on its children (down to
// the next Rigidbody) form its shape; without colliders it still moves, with
// a unit inertia.
//
// Poses flow both ways around each physics step: before it, a kinematic body
// and a body whose transform code has set take the transform's pose; after
// it, dynamic bodies write their pose back to their transforms.
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <cstdint>
#include <memory>

namespace Engine {

enum class ForceMode {
  Force,           // newtons, spread over the next step
  Acceleration,    // metres per second squared, over the next step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};
TW_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// Axes a body may not move along or turn about, in world axes. Flags combine
// with `|`; content writes one name or a list of names.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
TW_ENUM(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX,
        FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll)

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

template <>
struct FieldTraits<RigidbodyConstraints> {
  static void Load(const Json& j, RigidbodyConstraints& v, LoadContext& ctx);
};

struct RigidbodyState;

class Rigidbody : public Behaviour {
  TW_REFLECT(Rigidbody, Behaviour)
 public:
  Rigidbody();
  ~Rigidbody() override;
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("Mass", mass_);
    v("Drag", drag_);
    v("AngularDrag", angularDrag_);
    v("UseGravity", useGravity_);
    v("IsKinematic", isKinematic_);
    v("Constraints", constraints_);
  }

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Drag takes the fraction drag*dt/(1 + drag*dt) of the velocity each step.
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Off: the body touches nothing and reports no contacts; queries still see it.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // In the body's own frame (metres, turning with it). By default the
  // volume-weighted centre of its colliders; setting it overrides that.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // The simulated pose, which the transform follows after each step.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 angularVelocity);
  // The velocity of a world point fixed to the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // Forces act on dynamic bodies only and wake them.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  // Pushes away from `position`, applied at the body's collider point nearest
  // to it and falling off linearly to nothing at `radius` (0: no fall-off).
  // `upwardsModifier` moves the centre of the push that far down, lifting
  // what it throws.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Moves through the next step: a kinematic body sweeps there, pushing
  // what it meets; a dynamic body is placed there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // A dynamic body falls asleep, and costs the step nothing, together with
  // the bodies it is jointed to or touches, once their kinetic energy per
  // kilogram (their energy over their mass, in m²/s²: half the speed squared
  // plus the spin weighted by the inertia) has stayed under kSleepEnergy for
  // kSleepAfterSeconds. Forces, velocities set, moves, moving bodies that
  // touch it, and what it rests on leaving, wake it.
  static constexpr float kSleepEnergy = 0.005f;
  static constexpr float kSleepAfterSeconds = 0.5f;
  // A dynamic body that has fallen this far below the world's origin (off
  // the edge of a level) sleeps where it is: nothing is left to meet it, and
  // it would otherwise fall, and cost every step, until its level ends.
  static constexpr float kFallenOutHeight = -100.0f;
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  RigidbodyState& State() const;
  void Refresh();  // the settings changed: rebuild before the next step or query

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  mutable std::unique_ptr<RigidbodyState> state_;
};

}  // namespace Engine
