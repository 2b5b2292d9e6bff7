#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace PhysicsTests {
namespace {

class RigidbodyTest : public PhysicsTest {};

// The floor's top is at y = 0, so the rest height is half the shape's height: 0.5 for the unit
// box, the radius of 0.4 for the sphere and 1.8 / 2 = 0.9 for the capsule.
struct RestCase {
  const char* name;
  ShapeDescription::Kind kind;
  float restHeight;  // of the object's origin above the floor
};

TEST_F(RigidbodyTest, DroppedBodyComesToRestOnTheFloor) {
  const RestCase cases[] = {
      {"box", ShapeDescription::Kind::Box, 0.5f},
      {"sphere", ShapeDescription::Kind::Sphere, 0.4f},
      {"capsule", ShapeDescription::Kind::Capsule, 0.9f},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    Floor();
    GameObject* go = Object(c.name, {0, 3, 0});
    if (c.kind == ShapeDescription::Kind::Box) go->AddComponent<BoxCollider>();
    if (c.kind == ShapeDescription::Kind::Sphere) go->AddComponent<SphereCollider>()->SetRadius(0.4f);
    if (c.kind == ShapeDescription::Kind::Capsule) {
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.3f);
      capsule->SetHeight(1.8f);
    }
    auto* body = go->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);  // the capsule stays upright
    // Falling about 2.5 takes some 0.7 seconds, which leaves over two seconds to settle before
    // position and speed are checked.
    Seconds(3);
    EXPECT_NEAR(go->transform()->position().y, c.restHeight, 0.02f);
    EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
  }
}

TEST_F(RigidbodyTest, FallingBodyFollowsGravityUntilItLands) {
  GameObject* go = Sphere("Ball", {0, 10, 0}, 0.5f)->gameObject();
  auto* body = go->AddComponent<Rigidbody>();
  Seconds(0.5f);
  // 25 steps of semi-implicit Euler: v = g t, y drops by g dt^2 n(n+1)/2.
  float t = 25 * 0.02f;
  EXPECT_NEAR(body->velocity().y, -9.81f * t, 1e-3f);
  // The drop is 9.81 * 0.0004 * 325 = 1.275. The continuous formula g t^2 / 2 gives 1.226, far
  // outside the tolerance, so the check depends on the velocity being updated before the position.
  EXPECT_NEAR(go->transform()->position().y, 10.0f - 9.81f * 0.02f * 0.02f * 25 * 26 / 2, 1e-3f);
}

// Force and Acceleration are spread over the step and so scaled by 0.02; Force and Impulse are
// divided by the mass. The speeds are therefore 0.02, 0.04, 1 and 2.
struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one step, mass 2, a push of 2 along x
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
  const ForceCase cases[] = {
      {ForceMode::Force, 2.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 2.0f * 0.02f},
      {ForceMode::Impulse, 2.0f / 2.0f},
      {ForceMode::VelocityChange, 2.0f},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(EnumName(c.mode));
    World::Get().Reset();
    auto* body = Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(2);
    body->AddForce({2, 0, 0}, c.mode);
    OneStep();
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f);
    // The second step must leave the speed alone: a push that stayed in force would double it.
    OneStep();  // forces last one step, impulses are done at once
    EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-5f);
  }
}

TEST_F(RigidbodyTest, TorqueVelocityChangeIgnoresInertia) {
  auto* box = Box("Crate", {0, 0, 0}, {1, 2, 3});
  auto* body = box->gameObject()->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(5);
  // Drag would take a share of the spin within the step and spoil the exact 1.5.
  body->SetAngularDrag(0);
  body->AddTorque({0, 1.5f, 0}, ForceMode::VelocityChange);
  OneStep();
  EXPECT_NEAR(body->angularVelocity().y, 1.5f, 1e-4f);
  // The step turns the crate with the new speed already: 1.5 * 0.02 = 0.03 radians, about 1.72
  // degrees.
  EXPECT_NEAR(box->transform()->eulerAngles().y, 1.5f * 0.02f * Mathf::Rad2Deg, 1e-2f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  auto* body = Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // Freezing x drops only that part of the push, so the 4 along y still carries the ball 4 units
  // in a second.
  body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  body->AddForce({3, 4, 0}, ForceMode::VelocityChange);
  body->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
  Seconds(1);
  EXPECT_NEAR(body->transform()->position().x, 0.0f, 1e-6f);
  EXPECT_NEAR(body->transform()->position().y, 4.0f, 0.05f);
  EXPECT_TRUE(body->transform()->rotation() == Quaternion::identity());
}

TEST_F(RigidbodyTest, DragSlowsByItsFractionEachStep) {
  auto* body = Sphere("Ball", {0, 0, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetDrag(2);
  body->SetVelocity({0, 0, 10});
  Seconds(1);
  // Each step divides the speed by 1.04, which leaves about 1.407 after 50 steps. A smooth
  // exponential decay would leave 1.353 and fail.
  EXPECT_NEAR(body->velocity().z, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 50.0f), 1e-3f);
}

TEST_F(RigidbodyTest, TransformSetByCodeMovesTheBody) {
  Floor();
  auto* box = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* body = box->gameObject()->AddComponent<Rigidbody>();
  // Lets the body run on the floor first, so that the new position has to replace a pose the
  // simulation already holds.
  Seconds(0.5f);
  box->transform()->SetPosition({5, 3, -2});
  OneStep();
  EXPECT_NEAR(body->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(body->position().z, -2.0f, 1e-4f);
  EXPECT_LT(body->position().y, 3.0f);  // and falls from there
  Seconds(2);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->transform()->position().x, 5.0f, 1e-3f);
}

// Moves a kinematic body along +x each fixed step, the way the game does.
class Pusher : public Behaviour {
  TW_REFLECT(Pusher, Behaviour)
 public:
  bool byTransform = false;
  // Each step adds 2 * 0.02 = 0.04 to the current position. Both branches aim at the same target
  // and differ only in who is told: the transform or the body. MovePosition needs a Rigidbody on
  // the same object.
  void FixedUpdate() override {
    Vector3 next = transform()->position() + Vector3{2.0f * Time::fixedDeltaTime, 0, 0};
    if (byTransform)
      transform()->SetPosition(next);
    else
      GetComponent<Rigidbody>()->MovePosition(next);
  }
};

TEST_F(RigidbodyTest, KinematicBodyMovedByCodePushesDynamicOne) {
  // Both ways of moving have to push alike. The gap between the facing sides is 1 at the start, so
  // the pusher reaches the crate after half a second and shoves it for the remaining one and a
  // half.
  for (bool byTransform : {false, true}) {
    SCOPED_TRACE(byTransform ? "transform" : "MovePosition");
    World::Get().Reset();
    Floor();
    auto* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    pusher->gameObject()->AddComponent<Pusher>()->byTransform = byTransform;
    auto* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->gameObject()->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Seconds(2);
    // With both boxes 1 wide, touching centres are 1 apart; the check for 0.9 below leaves 0.1 for
    // slack in the contact.
    float pusherX = pusher->transform()->position().x;
    EXPECT_NEAR(pusherX, -2.0f + 2.0f * 2.0f, 0.05f);
    // The crate is shoved ahead and stays clear of the pusher's face.
    EXPECT_GT(crate->transform()->position().x, pusherX + 0.9f);
    EXPECT_GT(crate->transform()->position().x, 1.5f);
  }
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndGravity) {
  auto* body = Sphere("Ball", {0, 2, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->AddForce({0, 100, 0}, ForceMode::Impulse);
  Seconds(0.5f);
  EXPECT_NEAR(body->transform()->position().y, 2.0f, 1e-6f);
}

TEST_F(RigidbodyTest, SleepAndWakeUp) {
  Floor();
  auto* body = Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  // Gives the crate time to settle, so that it has no motion left when it is put to sleep.
  Seconds(0.2f);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  Seconds(0.2f);
  EXPECT_TRUE(body->IsSleeping());
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  OneStep();
  // A speed of 5 less one step of gravity lifts the crate by about 0.096 to 0.596. Had it stayed
  // asleep it would still be at 0.5.
  EXPECT_GT(body->transform()->position().y, 0.55f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleep) {
  Floor();
  // Starts 0.1 above the floor, so the body has to land and calm down by itself before it can
  // sleep.
  auto* body = Box("Crate", {0, 0.6f, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  Seconds(4);
  EXPECT_TRUE(body->IsSleeping());
}

// Rest is judged by kinetic energy per kilogram: a thin rod turning slowly
// about its own long axis barely moves and sleeps, while the same turn about
// a cross axis swings its ends and keeps it awake. Floating, with no drag,
// each keeps its spin until it sleeps.
TEST_F(RigidbodyTest, ASpinningBodySleepsByItsKineticEnergy) {
  struct SpinCase {
    const char* name;
    Vector3 spin;  // radians per second, the rod lying along y
    bool sleeps;
  };
  const SpinCase cases[] = {
      {"about its long axis", {0, 1, 0}, true},
      {"about a cross axis", {1, 0, 0}, false},
      {"still", {0, 0, 0}, true},
  };
  for (const SpinCase& c : cases) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    GameObject* rod = Object("Rod", {0, 2, 0});
    auto* capsule = rod->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.05f);
    capsule->SetHeight(0.6f);
    auto* body = rod->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetAngularVelocity(c.spin);
    Seconds(Rigidbody::kSleepAfterSeconds + 0.25f);
    EXPECT_EQ(body->IsSleeping(), c.sleeps);
    EXPECT_EQ(body->angularVelocity() == Vector3::zero(), c.sleeps) << "a sleeping body is still";
  }
}

// Rest is weighed over the bodies that touch: a light ball turning on the
// spot (nothing rubs against a turn about the contact's normal) on a heavy
// crate that lies still adds next to nothing per kilogram of the two, and
// both sleep; the same ball turning alone in the air stays awake.
TEST_F(RigidbodyTest, ALightBodyTurningOnAHeavyOneAtRestSleepsWithIt) {
  for (bool onCrate : {true, false}) {
    SCOPED_TRACE(onCrate ? "on the crate" : "alone");
    World::Get().Reset();
    Floor();
    auto* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
    crate->SetMass(100);
    const Vector3 at = onCrate ? Vector3{0, 1.5f, 0} : Vector3{5, 3, 0};
    auto* ball = Sphere("Ball", at, 0.5f)->gameObject()->AddComponent<Rigidbody>();
    ball->SetUseGravity(onCrate);
    ball->SetAngularDrag(0);
    Seconds(0.25f);
    ball->SetAngularVelocity({0, 1, 0});
    Seconds(Rigidbody::kSleepAfterSeconds + 0.25f);
    EXPECT_EQ(ball->IsSleeping(), onCrate);
    EXPECT_TRUE(crate->IsSleeping() || !onCrate);
  }
}

// A body dropped on a sleeping one wakes it, and both come to rest again.
TEST_F(RigidbodyTest, ABodyLandingOnASleepingOneWakesIt) {
  Floor();
  auto* below = Box("Below", {0, 0.5f, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  Seconds(Rigidbody::kSleepAfterSeconds + 0.5f);
  ASSERT_TRUE(below->IsSleeping());
  auto* above = Box("Above", {0.3f, 2.5f, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  bool woke = false;
  for (int i = 0; i < 60 && !woke; ++i) {
    OneStep();
    woke = !below->IsSleeping();
  }
  EXPECT_TRUE(woke);
  Seconds(4);
  EXPECT_TRUE(below->IsSleeping());
  EXPECT_TRUE(above->IsSleeping());
}

// A body that has fallen off the edge of everything stops falling there,
// while one falling above that height falls on.
TEST_F(RigidbodyTest, ABodyFallenFarBelowTheWorldSleepsWhereItIs) {
  auto* lost = Box("Lost", {0, Rigidbody::kFallenOutHeight + 5, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  auto* falling = Box("Falling", {5, 50, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  lost->SetVelocity({2, 0, 0});
  Seconds(2);
  ASSERT_TRUE(lost->IsSleeping());
  EXPECT_LT(lost->position().y, Rigidbody::kFallenOutHeight);
  const Vector3 restsAt = lost->position();
  Seconds(1);
  EXPECT_EQ(lost->position(), restsAt);
  EXPECT_EQ(lost->velocity(), Vector3::zero());
  EXPECT_FALSE(falling->IsSleeping());
  EXPECT_LT(falling->velocity().y, -10);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithTheirVolumeCentre) {
  GameObject* root = Object("Dumbbell", {0, 5, 0});
  auto* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  GameObject* big = Object("Big", {0, 5, 1}, 0, root->transform());
  big->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  GameObject* small = Object("Small", {0, 5, -1}, 0, root->transform());
  auto* smallBox = small->AddComponent<BoxCollider>();
  // The collider finds the body on its parent before any step has run.
  EXPECT_EQ(smallBox->attachedRigidbody(), body);
  // Volumes 8 and 1 at z = +1 and -1.
  EXPECT_NEAR(body->centerOfMass().z, (8.0f - 1.0f) / 9.0f, 1e-4f);
  // The push acts on the whole body without spinning it, so both boxes advance by the same 1 and
  // stay 2 apart.
  body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  Seconds(1);
  EXPECT_NEAR(big->transform()->position().x, 1.0f, 0.02f);
  EXPECT_NEAR(small->transform()->position().x, 1.0f, 0.02f);
  EXPECT_NEAR(Vector3::Distance(big->transform()->position(), small->transform()->position()), 2.0f, 1e-4f);
}

// A car: the body on the root, its shapes on turned child objects, driven far
// from the origin where world poses are coarse. Reading its shapes as changed
// would rebuild it every step, which also keeps it from ever sleeping.
TEST_F(RigidbodyTest, BodyWithChildCollidersSettlesFarFromTheOrigin) {
  const Vector3 far{3000, 0, -2000};
  Box("FarFloor", far + Vector3{0, -0.5f, 0}, {20, 1, 20});
  GameObject* root = Object("Car", far + Vector3{0, 1, 0});
  root->transform()->SetRotation(Quaternion::Euler(0, 37, 0));
  auto* body = root->AddComponent<Rigidbody>();
  for (float z : {-1.0f, 1.0f}) {
    GameObject* part = Object("Part", far, 0, root->transform());
    part->transform()->SetLocalPosition({0, 0, z});
    part->transform()->SetLocalRotation(Quaternion::Euler(0, 20 * z, 0));
    part->AddComponent<BoxCollider>()->SetSize({1, 1, 1.5f});
  }
  Seconds(4);
  EXPECT_TRUE(body->IsSleeping());

  // A part really moved within the body: the body is reshaped.
  root->transform()->GetChild(0)->SetLocalPosition({0, 0, -2});
  OneStep();
  EXPECT_LT(body->centerOfMass().z, -0.4f);
}

TEST_F(RigidbodyTest, ColliderBecomesStaticWhenItsBodyGoes) {
  auto* box = Box("Crate", {0, 2, 0}, {1, 1, 1});
  auto* body = box->gameObject()->AddComponent<Rigidbody>();
  EXPECT_EQ(box->attachedRigidbody(), body);
  // The body goes at once, so attachedRigidbody can be checked on the next line. The collider must
  // outlive it: the crate stops falling but still answers rays.
  World::Get().DestroyImmediate(body);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Seconds(0.5f);
  EXPECT_NEAR(box->transform()->position().y, 2.0f, 1e-6f);
  EXPECT_TRUE(Physics::Raycast(Vector3{0, 5, 0}, Vector3::down()));
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFadesWithDistance) {
  Rigidbody* bodies[2];
  float xs[2] = {2, 4};
  for (int i = 0; i < 2; ++i) {
    bodies[i] = Sphere("Ball", {xs[i], 0, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
    bodies[i]->SetUseGravity(false);
  }
  // The push fades linearly to nothing at the radius of 5. At 1.5 the ball gets 10 * 0.7 = 7, at
  // 3.5 it gets 10 * 0.3 = 3, and the speed can be read without a step.
  for (Rigidbody* b : bodies) b->AddExplosionForce(10, Vector3::zero(), 5, 0, ForceMode::VelocityChange);
  // Applied at the nearest surface points, 1.5 and 3.5 from the centre.
  EXPECT_NEAR(bodies[0]->velocity().x, 10.0f * (1 - 1.5f / 5), 1e-3f);
  EXPECT_NEAR(bodies[1]->velocity().x, 10.0f * (1 - 3.5f / 5), 1e-3f);
  // This centre is 11.5 from the ball's surface, beyond the radius of 5, so the speed has to stay
  // at 7.
  bodies[0]->AddExplosionForce(10, {-10, 0, 0}, 5);
  EXPECT_NEAR(bodies[0]->velocity().x, 10.0f * (1 - 1.5f / 5), 1e-3f);  // out of reach
}

}  // namespace
}  // namespace PhysicsTests
