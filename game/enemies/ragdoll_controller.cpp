/*
 * Switches a character's bone bodies between following the animator and falling under physics.
 * Init records the bones' pose and applies the starting state; after that SetActiveRagdoll is the
 * main switch, and its _isEnabledRagdoll flag decides whether a push has an effect. Empty body and
 * joint slots are skipped.
 */
#include "game/enemies/ragdoll_controller.h"

#include "platform/engine/random.h"

namespace Tarnwick {

void RagdollController::Init(Engine::Animator* animator) {
  _animator.Reset(animator);
  _designedPose.clear();
  for (const auto& body : _rigidbodies) {
    // An empty slot still gets a pose, which keeps _designedPose index for index with
    // _rigidbodies.
    const Engine::Transform* bone = body ? body->transform() : nullptr;
    _designedPose.push_back(bone ? BonePose{bone->localPosition(), bone->localRotation()} : BonePose{});
  }
  // Comes after the recording, because a start with the ragdoll off writes the recorded pose back.
  SetActiveRagdoll(_isActiveRagdollOnStart, _isDetectCollisionOnStart, true);
}

void RagdollController::SetActiveRagdoll(bool isActive, bool isDetectCollision, bool isChangeAnimator) {
  // Every bone falls on its own body.
  if (isActive) SetSeated(false);
  _isEnabledRagdoll = isActive;
  if (isChangeAnimator && _animator) _animator->SetEnabled(!isActive);
  for (size_t i = 0; i < _rigidbodies.size(); ++i) {
    Engine::Rigidbody* body = _rigidbodies[i].get();
    if (!body) continue;
    body->SetIsKinematic(!isActive);
    body->SetDetectCollisions(isDetectCollision);
    if (!isActive) {
      // The pose is restored only when the animator is switched too; otherwise the bones stay
      // where they fell.
      if (isChangeAnimator && i < _designedPose.size()) {
        body->transform()->SetLocalPosition(_designedPose[i].localPosition);
        body->transform()->SetLocalRotation(_designedPose[i].localRotation);
      }
      continue;
    }
    // Clears leftover motion, so the fall starts at rest from the bone's current place.
    body->SetVelocity(Engine::Vector3::zero());
    body->SetAngularVelocity(Engine::Vector3::zero());
    body->MovePosition(body->transform()->position());
    body->MoveRotation(body->transform()->rotation());
  }
}

void RagdollController::SetForceAndRandomAngularVelocity(Engine::Vector3 velocity) {
  if (!_isEnabledRagdoll) return;
  auto spin = [] { return Engine::Random::Range(-kRandomAngularVelocity, kRandomAngularVelocity) * Engine::Mathf::Deg2Rad; };
  for (const auto& body : _rigidbodies) {
    if (!body) continue;
    body->SetVelocity(velocity);
    const float x = spin(), y = spin(), z = spin();
    body->SetAngularVelocity({x, y, z});
  }
}

// Leaves _isEnabledRagdoll alone, so pushes still go by the last SetActiveRagdoll call.
void RagdollController::SetKinematic(bool isKinematic) {
  for (const auto& body : _rigidbodies)
    if (body) body->SetIsKinematic(isKinematic);
}

void RagdollController::SetLayer(int layer) {
  for (const auto& body : _rigidbodies)
    if (body) body->gameObject()->SetLayer(layer);
}

// The body nearest the top of the hierarchy: one with 3 transforms on its path, itself included,
// beats one with 5. On a tie the first listed wins, and with no bodies the result is null.
Engine::Rigidbody* RagdollController::RootBody() const {
  auto depth = [](const Engine::Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
  };
  Engine::Rigidbody* root = nullptr;
  for (const auto& body : _rigidbodies)
    if (body && (!root || depth(body->transform()) < depth(root->transform()))) root = body.get();
  return root;
}

void RagdollController::SetSeated(bool isSeated) {
  // Repeated calls change nothing, so SetActiveRagdoll can clear the seat each time.
  if (isSeated == _isSeated) return;
  _isSeated = isSeated;
  const Engine::Rigidbody* root = RootBody();
  // While seated, only the root body stays enabled.
  for (const auto& body : _rigidbodies)
    if (body && body.get() != root) body->SetEnabled(!isSeated);
}

void RagdollController::SetActuveJoints(bool isActive) {
  for (const auto& joint : _joints)
    if (joint) joint->gameObject()->SetActive(isActive);
}

}  // namespace Tarnwick
