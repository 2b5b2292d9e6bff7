#pragma once
// A body that only turns in the screen plane, for spinners such as the wheel
// of fortune: its object's rotation about Z follows `rotation` after each
// physics step. It touches nothing.
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Engine {

enum class ForceMode2D { Force, Impulse };
TW_ENUM(ForceMode2D, Force, Impulse)

class Rigidbody2D final : public Behaviour {
  TW_REFLECT(Rigidbody2D, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("AngularDrag", angularDrag_);
    v("Inertia", inertia_);
  }

  // Degrees about Z.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees);
  // Degrees per second.
  float angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
  // Each step keeps 1/(1 + angularDrag*dt) of the spin.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }
  // Kilogram square metres.
  float inertia() const { return inertia_; }
  void SetInertia(float inertia) { inertia_ = std::max(1e-4f, inertia); }
  // Newton metres: a force acts over the next step, an impulse at once.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody2D() override;

 private:
  friend class PhysicsWorld;
  void Step(float dt);

  float angularDrag_ = 0.05f;
  float inertia_ = 1.0f;
  float rotation_ = 0.0f;
  float angularVelocity_ = 0.0f;
  float pendingTorque_ = 0.0f;
  Quaternion written_;  // what the last step wrote, to notice code turning the object
  bool hasWritten_ = false;
};

}  // namespace Engine
