/*
 * Checks the two-bone solver first as a plain function on fixed poses, then through a rig in the
 * world. SolveTwoBoneIK takes a chain and a goal and returns a new chain, so those tests compare
 * positions and rotations directly. The rig tests build the same bent arm from transforms, and
 * RigBuilder::Evaluate passes back one solved pose for its constraint while the transforms stay
 * put. World space distances are easy to follow because both bones have length 1, which gives a
 * reach of 2.
 */
#include "tests/platform/animation/animation_fixture.h"

#include <functional>

using namespace Engine;

namespace {

constexpr float kNear = 1e-4f;

// Compares axis by axis and goes on after a failure, so one run shows each axis that is off,
// labelled with the case.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kNear) << what;
  EXPECT_NEAR(actual.y, expected.y, kNear) << what;
  EXPECT_NEAR(actual.z, expected.z, kNear) << what;
}

// An arm bent 90 degrees at the elbow: bones of length 1 up, then forward.
TwoBoneIKChain BentArm() {
  // Positions come first, as root, middle and tip, then the rotations in the same order. The tip
  // starts about 1.414 from the root.
  return {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, Quaternion::identity(), Quaternion::identity(), Quaternion::identity()};
}
TwoBoneIKChain StraightArm() {
  // With the joints in one line there is no bend to continue, so a hint has to choose the side.
  return {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, Quaternion::identity(), Quaternion::identity(), Quaternion::identity()};
}

// One goal for the bent arm and the place its tip must end up, which differs from the target when
// the goal is too far away or weighs less than 1.
struct ReachCase {
  const char* what;
  Vector3 target;
  float positionWeight;
  Vector3 expectedTip;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }

class TwoBoneReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(TwoBoneReachTest, TipReachesTheGoalAndTheBonesKeepTheirLengths) {
  const ReachCase& c = GetParam();
  const TwoBoneIKChain pose = BentArm();
  TwoBoneIKGoal goal;
  goal.targetPosition = c.target;
  goal.positionWeight = c.positionWeight;
  const TwoBoneIKChain out = SolveTwoBoneIK(pose, goal);
  ExpectNear(out.tipPosition, c.expectedTip, c.what);
  EXPECT_NEAR(Vector3::Distance(out.rootPosition, out.midPosition), 1, kNear) << c.what;
  EXPECT_NEAR(Vector3::Distance(out.midPosition, out.tipPosition), 1, kNear) << c.what;
  // The rotations move the bones to the positions the solve reports.
  const Quaternion rootTurn = out.rootRotation * Quaternion::Inverse(pose.rootRotation);
  // What the solve added to the joint's rotation. Applying it to the bone's old direction must
  // lead to the new joint position; otherwise a renderer that uses the rotations would draw a
  // different arm from the one reported.
  const Quaternion midTurn = out.midRotation * Quaternion::Inverse(pose.midRotation);
  ExpectNear(out.rootPosition + rootTurn * (pose.midPosition - pose.rootPosition), out.midPosition, c.what);
  ExpectNear(out.midPosition + midTurn * (pose.tipPosition - pose.midPosition), out.tipPosition, c.what);
}

// The target 3 away exceeds the reach of 2, so the tip stops at 2 on the same line. At half weight
// the goal lies midway between the tip at 0, 1, 1 and the target at 0, 0, 1.2, which is 0, 0.5,
// 1.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoBoneReachTest,
    ::testing::Values(ReachCase{"within reach", {1, 0.5f, 0.5f}, 1, {1, 0.5f, 0.5f}},
                      ReachCase{"closer than the bent pose", {0, 0.3f, 0.6f}, 1, {0, 0.3f, 0.6f}},
                      ReachCase{"out of reach: stretched towards it", {3, 0, 0}, 1, {2, 0, 0}},
                      ReachCase{"half weight: half way from the tip", {0, 0, 1.2f}, 0.5f, {0, 0.5f, 1.1f}},
                      ReachCase{"no weight: the pose stays", {1, 0, 0}, 0, {0, 1, 1}}));

// A hint and the side of the arm's line on which the middle joint must then lie.
struct HintCase {
  Vector3 hint;
  float weight;
  float expectedMidSide;  // sign of the middle joint's z
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << "hint at z " << c.hint.z << ", weight " << c.weight;
}

class TwoBoneHintTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(TwoBoneHintTest, AStraightArmBendsTowardsTheHint) {
  TwoBoneIKGoal goal;
  // With the tip 1.5 from the root the middle joint sits at height 0.75, and sqrt(1 - 0.75 * 0.75)
  // = 0.66 to the side, which is why 0.5 is a sufficient limit below.
  goal.targetPosition = {0, 1.5f, 0};
  goal.hintPosition = GetParam().hint;
  goal.hintWeight = GetParam().weight;
  const TwoBoneIKChain out = SolveTwoBoneIK(StraightArm(), goal);
  ExpectNear(out.tipPosition, goal.targetPosition, "the tip reaches the target whatever the hint");
  // Multiplying by the expected sign turns both directions into one check. The row with weight 0.5
  // must pass it as well: a partial hint still picks the side of a straight arm.
  EXPECT_GT(out.midPosition.z * GetParam().expectedMidSide, 0.5f) << "middle joint at " << out.midPosition.z;
  EXPECT_NEAR(out.midPosition.x, 0, kNear);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoBoneHintTest,
                         ::testing::Values(HintCase{{0, 1, 1}, 1, 1}, HintCase{{0, 1, -1}, 1, -1},
                                           HintCase{{0, 1, -3}, 0.5f, -1}));

TEST(TwoBoneIK, AHintSwingsABentArmAroundTheRootTipLine) {
  // The goal moves nothing, so any change comes from the hint. The middle of the root-tip line is
  // 0, 0.5, 0.5 and the elbow lies 0.7071 from it; the hint points along x from there, which puts
  // the elbow at 0.7071, 0.5, 0.5.
  TwoBoneIKGoal goal;
  goal.targetPosition = {0, 1, 1};  // where the tip already is
  goal.hintPosition = {1, 0.5f, 0.5f};
  goal.hintWeight = 1;
  const TwoBoneIKChain out = SolveTwoBoneIK(BentArm(), goal);
  ExpectNear(out.tipPosition, {0, 1, 1}, "the tip stays");
  ExpectNear(out.midPosition, {0.70710678f, 0.5f, 0.5f}, "the elbow turned to the hint's side");
}

TEST(TwoBoneIK, TipRotationBlendsTowardsTheTarget) {
  TwoBoneIKGoal goal;
  goal.targetPosition = {1, 0.5f, 0.5f};
  goal.targetRotation = Quaternion::Euler(0, 90, 0);
  // The pose's tip rotation is identity, so half weight gives 45 of the 90 degrees. At weight 0
  // the tip keeps that rotation even though the bones above it turn to reach the target.
  const struct {
    float weight;
    Quaternion expected;
  } cases[] = {{1, Quaternion::Euler(0, 90, 0)}, {0.5f, Quaternion::Euler(0, 45, 0)}, {0, Quaternion::identity()}};
  for (const auto& c : cases) {
    goal.rotationWeight = c.weight;
    EXPECT_TRUE(SolveTwoBoneIK(BentArm(), goal).tipRotation == c.expected) << "weight " << c.weight;
  }
}

TEST(TwoBoneIK, AChainWithABoneOfNoLengthStaysAsItIs) {
  TwoBoneIKChain pose = BentArm();
  // The first bone now has no length and so no direction to turn. The solver has to hand back the
  // pose instead of dividing by that length.
  pose.midPosition = pose.rootPosition;
  TwoBoneIKGoal goal;
  goal.targetPosition = {1, 0, 0};
  const TwoBoneIKChain out = SolveTwoBoneIK(pose, goal);
  ExpectNear(out.tipPosition, pose.tipPosition, "unchanged");
  EXPECT_TRUE(out.rootRotation == pose.rootRotation);
}

// A rig on a character: the constraint sits on a child of the rig's object.
class RigTest : public AnimationTest {
 protected:
  // The base fixture is set up before anything is created in the world.
  void SetUp() override {
    AnimationTest::SetUp();
    Build();
  }
  // Kept apart from SetUp so that a test can reset the world and build again. Shoulder, elbow and
  // hand end up at the positions of BentArm, so the numbers of the solver tests apply here too.
  void Build() {
    World& world = World::Get();
    GameObject* character = world.CreateObject("Character");
    rig = character->AddComponent<RigBuilder>();
    Transform* shoulder = world.CreateObject("Shoulder", character->transform())->transform();
    Transform* elbow = world.CreateObject("Elbow", shoulder)->transform();
    elbow->SetLocalPosition({0, 1, 0});
    hand = world.CreateObject("Hand", elbow)->transform();
    hand->SetLocalPosition({0, 0, 1});
    target = world.CreateObject("Target")->transform();
    target->SetPosition({1, 0.5f, 0.5f});
    arm = world.CreateObject("ArmIK", character->transform())->AddComponent<TwoBoneIKConstraint>();
    arm->SetBones(shoulder, elbow, hand);
    arm->SetTarget(target);
  }
  // The world owns these objects. After a reset the pointers are stale until Build sets them
  // again.
  RigBuilder* rig = nullptr;
  TwoBoneIKConstraint* arm = nullptr;
  Transform* hand = nullptr;
  Transform* target = nullptr;
};

TEST_F(RigTest, TheRigSolvesItsConstraintsWithoutMovingTheBones) {
  auto results = rig->Evaluate();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].constraint, arm);
  ExpectNear(results[0].pose.tipPosition, target->position(), "reached");
  ExpectNear(hand->position(), {0, 1, 1}, "the transforms are the renderer's to pose");
}

TEST_F(RigTest, RigAndConstraintWeightsMultiply) {
  // Half weight moves the tip half way, to 0, 0.5, 1.1. With the constraint at half as well, 0.5 *
  // 0.5 = 0.25 of the way remains: y is 1 - 0.25 = 0.75 and z is 1 + 0.25 * 0.2 = 1.05.
  target->SetPosition({0, 0, 1.2f});
  rig->SetWeight(0.5f);
  ExpectNear(rig->Evaluate().at(0).pose.tipPosition, {0, 0.5f, 1.1f}, "rig at half weight");
  arm->SetWeight(0.5f);
  ExpectNear(rig->Evaluate().at(0).pose.tipPosition, {0, 0.75f, 1.05f}, "and the constraint at half weight");
}

TEST_F(RigTest, NothingIsSolvedWhileSwitchedOffOrIncomplete) {
  // Each change captures the fixture and not the objects, so it reads the pointers when it is
  // called and reaches the rig that was just built.
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"rig disabled", [this] { rig->SetEnabled(false); }},
      {"rig weighs nothing", [this] { rig->SetWeight(0); }},
      {"constraint disabled", [this] { arm->SetEnabled(false); }},
      {"no target", [this] { arm->SetTarget(nullptr); }},
      {"a bone destroyed", [this] { World::Get().DestroyImmediate(hand->gameObject()); }},
  };
  for (const auto& c : cases) {
    // Starts each case from a complete, enabled rig; otherwise one case's change would make the
    // next ones pass for the wrong reason.
    World::Get().Reset();
    Build();
    c.change();
    EXPECT_TRUE(rig->Evaluate().empty()) << c.what;
  }
}

}  // namespace
