/*
 * Checks 2D spin by setting up a body, running 0.02 s steps and comparing its speed and angle, in
 * degrees, with hand-worked values.
 */
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace PhysicsTests {
namespace {

class Rigidbody2DTest : public PhysicsTest {};

TEST_F(Rigidbody2DTest, SpinSlowsWithAngularDrag) {
  const float drags[] = {0.0f, 0.5f, 2.0f};
  for (float drag : drags) {
    SCOPED_TRACE(drag);
    World::Get().Reset();
    GameObject* wheel = Object("Wheel", {0, 0, 0});
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->SetAngularDrag(drag);
    body->SetInertia(2);
    // Torque works in radians: 8π over an inertia of 2 is 4π rad/s, or 720 degrees.
    body->AddTorque(4 * Mathf::Deg2Rad * 360, ForceMode2D::Impulse);  // two turns a second
    EXPECT_NEAR(body->angularVelocity(), 720.0f, 1e-3f);
    float turned = 0, w = 720;
    for (int i = 0; i < 50; ++i) {
      // Drag divides the speed before the turn is added: drag 2 divides by 1.04 a step, leaving
      // about 101 after 50.
      w /= 1 + drag * 0.02f;
      turned += w * 0.02f;
    }
    Seconds(1);
    EXPECT_NEAR(body->angularVelocity(), w, 1e-2f);
    EXPECT_NEAR(body->rotation(), turned, 0.05f);
    // rotation() counts on past 360 but the Euler angle wraps, so they are compared modulo a turn.
    EXPECT_NEAR(Mathf::DeltaAngle(wheel->transform()->eulerAngles().z, body->rotation()), 0.0f, 0.01f);
  }
}

TEST_F(Rigidbody2DTest, TorqueAcceleratesOverTheStepAndCodeTurnsAreTaken) {
  GameObject* wheel = Object("Wheel", {0, 0, 0});
  auto* body = wheel->AddComponent<Rigidbody2D>();
  body->SetAngularDrag(0);
  body->AddTorque(1, ForceMode2D::Force);
  OneStep();
  EXPECT_NEAR(body->angularVelocity(), 0.02f * Mathf::Rad2Deg, 1e-4f);
  OneStep();  // a force lasts one step
  EXPECT_NEAR(body->angularVelocity(), 0.02f * Mathf::Rad2Deg, 1e-4f);
  wheel->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  // Leftover spin would carry the body past 90 during the step.
  body->SetAngularVelocity(0);
  OneStep();
  EXPECT_NEAR(body->rotation(), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace PhysicsTests
