#pragma once
// Switches an enemy's model between animation and physics. It sits on the
// model's root bone; the bones' bodies and joints are listed by the
// designers. While the ragdoll is off the bodies are kinematic and follow
// the animated bones; switched on, they fall and the animation stops.
#include "platform/animation/animator.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"

#include <vector>

namespace Tarnwick {

class RagdollController : public Engine::Behaviour {
  TW_REFLECT(RagdollController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_rigidbodies", _rigidbodies);
    v("_joints", _joints);
    v("_isActiveRagdollOnStart", _isActiveRagdollOnStart);
    v("_isDetectCollisionOnStart", _isDetectCollisionOnStart);
  }

  // The spin a push gives every body, at most, about each axis: degrees per
  // second (the designers' numbers; as radians they would tear the joints).
  static constexpr float kRandomAngularVelocity = 270;

  // Takes the model's animator, notes the bones' designed pose and puts the
  // ragdoll in its designed start state.
  void Init(Engine::Animator* animator);
  void SetActiveRagdoll(bool isActive) { SetActiveRagdoll(isActive, true, true); }
  // On: every body becomes dynamic where its bone stands now, at rest. With
  // `isChangeAnimator` the animation runs exactly while the ragdoll is off,
  // and when the animation takes over again the bones go back to their
  // designed pose: the bodies, which arrows hit, stand round the animated
  // model again instead of lying as the last fall left them. Off without it
  // (a body sinking away) they keep the pose they fell in.
  void SetActiveRagdoll(bool isActive, bool isDetectCollision, bool isChangeAnimator = true);
  // Only while the ragdoll is on: every body moves at `velocity` and spins
  // randomly (see kRandomAngularVelocity).
  void SetForceAndRandomAngularVelocity(Engine::Vector3 velocity);
  void SetKinematic(bool isKinematic);
  // Moves every body's object to `layer` (EnemyRagdoll, or Default for a driver thrown from a car).
  void SetLayer(int layer);
  void SetActuveJoints(bool isActive);
  // Seated (a rider in a car), the limbs give up their own bodies and their
  // shapes become parts of the root bone's body: the physics world then
  // moves one body per rider each step, not one per bone, while a shot still
  // strikes the bone shape it meets. Switching the ragdoll on unseats it.
  void SetSeated(bool isSeated);

  bool IsEnabledRagdoll() const { return _isEnabledRagdoll; }
  bool IsSeated() const { return _isSeated; }
  const std::vector<Engine::Ref<Engine::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }

 private:
  Engine::Ref<Engine::Animator> _animator;
  std::vector<Engine::Ref<Engine::Rigidbody>> _rigidbodies;
  std::vector<Engine::Ref<Engine::Joint>> _joints;
  struct BonePose {
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
  };
  std::vector<BonePose> _designedPose;  // of each body's bone, as _rigidbodies
  bool _isActiveRagdollOnStart = false;
  bool _isDetectCollisionOnStart = true;
  bool _isEnabledRagdoll = false;
  bool _isSeated = false;

  // The body of the bone the others hang from (the hips).
  Engine::Rigidbody* RootBody() const;
};

}  // namespace Tarnwick
