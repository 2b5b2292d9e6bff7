#pragma once
// An enemy that stands until it is killed, then falls as a ragdoll: its
// bones are kinematic bodies that turn dynamic on the kill, so what sticks
// in them falls with them on real physics. Like the stations' test enemy,
// it writes down the kill effects, deaths and pushes it receives.
#include "platform/physics/rigidbody.h"
#include "tests/game/levels/level_fixture.h"

#include <vector>

namespace WeaponTests {

class RagdollEnemy : public LevelTests::TestEnemy {
  TW_REFLECT(RagdollEnemy, LevelTests::TestEnemy)
 public:
  template <class V>
  void Reflect(V& v) {
    TestEnemy::Reflect(v);
    v("Bones", Bones);
    v("Head", Head);
  }

  // How hard a push throws the fallen body, as the enemies of the game do.
  static constexpr float kPushSpeed = 5;

  void Kill(Engine::Vector3 hitPosition) override {
    if (!IsLive()) return;
    TestEnemy::Kill(hitPosition);
    for (const auto& bone : Bones)
      if (bone) bone->SetIsKinematic(false);
  }
  using Enemy::Kill;
  void AddForce(Engine::Vector3 direction) override {
    TestEnemy::AddForce(direction);
    if (IsLive()) return;
    for (const auto& bone : Bones)
      if (bone) bone->SetVelocity(direction.normalized() * kPushSpeed + Engine::Vector3::up());
  }
  Engine::Vector3 HeadPointPosition() const override { return Head ? Head->position() : transform()->position(); }

  std::vector<Engine::Ref<Engine::Rigidbody>> Bones;
  Engine::Ref<Engine::Transform> Head;
};

}  // namespace WeaponTests
