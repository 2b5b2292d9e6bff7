/*
 * Checks that joints hold bodies together while they fall, swing and land. Bone makes a capsule
 * with a body, Join ties one bone to another, and AnchorGap measures how far the two sides of a
 * joint have drifted apart. The tests build the bodies in their rest pose before joining them, run
 * a few seconds, and compare the result with that pose. The last one checks what is logged when a
 * joint has no body to act on.
 */
#include "tests/log_capture.h"
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace PhysicsTests {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // The position is in world space even when a parent is given, because Object attaches the parent
  // before placing the object.
  static Rigidbody* Bone(const std::string& name, Vector3 position, Transform* parent, float mass) {
    GameObject* go = Object(name, position, kRagdoll, parent);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.15f);
    capsule->SetHeight(0.6f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return body;
  }
  // The joint component sits on the child, and the anchor is in the child's own space. The bones
  // stand upright when joined, so the first axis runs along the bone and the swing axis across it.
  static CharacterJoint* Join(Rigidbody* child, Rigidbody* parent, Vector3 anchor) {
    auto* joint = child->gameObject()->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(parent);
    joint->SetAnchor(anchor);
    joint->SetAxis(Vector3::up());
    joint->SetSwingAxis(Vector3::right());
    return joint;
  }
  // Where the joint's anchor is on each of its two bodies, in the world.
  static float AnchorGap(const CharacterJoint* joint, Vector3 anchorOnParent) {
    // Both points are the same world point at rest, so any distance between them is drift.
    Vector3 onChild = joint->transform()->TransformPoint(joint->anchor());
    Vector3 onParent = joint->connectedBody()->transform()->TransformPoint(anchorOnParent);
    return Vector3::Distance(onChild, onParent);
  }
};

TEST_F(JointTest, RagdollOfThreeBodiesFallsAndStaysJoined) {
  Floor();
  // Hips, spine above them, head above that; each bone 0.6 long, nested as in a rig.
  Rigidbody* hips = Bone("Hips", {0, 3, 0}, nullptr, 10);
  Rigidbody* spine = Bone("Spine", {0, 3.6f, 0}, hips->transform(), 8);
  Rigidbody* head = Bone("Head", {0, 4.2f, 0}, spine->transform(), 4);
  // Each anchor is the lower end of the child: 3.6 - 0.3 = 3.3 for the spine, which is also the
  // top of the hips at 3 + 0.3. That is why AnchorGap gets +0.3 for the parent below.
  CharacterJoint* lower = Join(spine, hips, {0, -0.3f, 0});
  CharacterJoint* upper = Join(head, spine, {0, -0.3f, 0});
  // A push so that it folds over instead of balancing.
  spine->AddForce({2, 0, 0}, ForceMode::VelocityChange);
  Seconds(4);
  for (Rigidbody* b : {hips, spine, head}) {
    SCOPED_TRACE(b->gameObject()->name());
    float y = b->transform()->position().y;
    EXPECT_LT(y, 1.0f);  // fell
    EXPECT_GT(y, 0.1f);  // and lies on the floor, not in it
  }
  EXPECT_LT(AnchorGap(lower, {0, 0.3f, 0}), 0.03f);
  EXPECT_LT(AnchorGap(upper, {0, 0.3f, 0}), 0.03f);
  // The limits keep the bones from folding back on themselves.
  float bend = Vector3::Angle(hips->transform()->up(), spine->transform()->up());
  EXPECT_LT(bend, 45.0f);
}

TEST_F(JointTest, FixedJointKeepsTheRestPose) {
  Floor();
  auto* a = Box("A", {0, 3, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  // B starts clear of A, so only the joint can hold the two together.
  auto* bBox = Box("B", {1.2f, 3.5f, 0}, {0.5f, 0.5f, 0.5f});
  bBox->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  auto* b = bBox->gameObject()->AddComponent<Rigidbody>();
  a->gameObject()->AddComponent<FixedJoint>()->SetConnectedBody(b);
  // The pose of B is taken relative to A before the run. The pair may tumble freely, and only a
  // change between the two bodies counts.
  Quaternion rest = Quaternion::Inverse(a->transform()->rotation()) * b->transform()->rotation();
  Vector3 offset = a->transform()->InverseTransformPoint(b->transform()->position());
  Seconds(3);
  EXPECT_LT(a->transform()->position().y, 1.5f);
  Vector3 now = a->transform()->InverseTransformPoint(b->transform()->position());
  EXPECT_LT(Vector3::Distance(now, offset), 0.02f);
  EXPECT_LT(Quaternion::Angle(rest, Quaternion::Inverse(a->transform()->rotation()) * b->transform()->rotation()), 1.0f);
}

TEST_F(JointTest, JointWithoutConnectedBodyHoldsToTheWorld) {
  Rigidbody* bob = Bone("Bob", {0, 5, 0}, nullptr, 1);
  auto* joint = bob->gameObject()->AddComponent<CharacterJoint>();
  joint->SetAnchor({0, 0.3f, 0});
  bob->AddForce({3, 0, 0}, ForceMode::VelocityChange);
  Seconds(2);
  Vector3 anchor = bob->transform()->TransformPoint(joint->anchor());
  EXPECT_LT(Vector3::Distance(anchor, {0, 5.3f, 0}), 0.02f);
  // While the joint holds, the centre stays 0.3 from the anchor and cannot drop below 5.0. Two
  // seconds of free fall would take it about 20 m down.
  EXPECT_GT(bob->transform()->position().y, 4.6f);  // hangs from there
}

TEST_F(JointTest, JointWithoutABodyIsReportedOnce) {
  Tests::LogCapture capture(Engine::LogLevel::Error);
  // Bound before anything is logged, yet it must show the later line, so the test relies on Lines
  // giving a reference to the growing list.
  const std::vector<std::string>& errors = capture.Lines();
  Object("Loose", {0, 0, 0})->AddComponent<FixedJoint>();
  // Several frames are run because a message repeated every frame would make the count larger than
  // one.
  Frames(3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("FixedJoint on \"Loose\" needs a Rigidbody"), std::string::npos);
}

}  // namespace
}  // namespace PhysicsTests
