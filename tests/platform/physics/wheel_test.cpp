/*
 * Simulates a four-wheeled car on a floor and checks its rest height, acceleration, turning,
 * braking and free wheel spin against figures worked out by hand. The fixture builds the body and
 * parents the wheels to it; a test then sets torque, steering or brakes, advances the simulation
 * with Seconds and reads back velocity, heading and wheel poses. Front and rear are told apart
 * purely by index in the wheel array.
 */
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace PhysicsTests {
namespace {

class WheelTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Floor(kGround);
    car = Object("Car", {0, 1, 0});
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.5f, 4});
    body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetCenterOfMass({0, -0.3f, 0});
    // The order matters: 0 and 1 sit at z = 1.4, 2 and 3 at z = -1.4, and Drive steers the first
    // pair and powers the second.
    const Vector3 corners[] = {{-0.9f, -0.2f, 1.4f}, {0.9f, -0.2f, 1.4f}, {-0.9f, -0.2f, -1.4f}, {0.9f, -0.2f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = Object("Wheel" + std::to_string(i), car->transform()->TransformPoint(corners[i]), 0,
                             car->transform());
      wheels[i] = w->AddComponent<WheelCollider>();
      wheels[i]->SetRadius(0.35f);
      wheels[i]->SetSuspensionDistance(0.2f);
    }
  }
  void Drive(float torque, float steer) {
    for (int i = 0; i < 4; ++i) {
      wheels[i]->SetMotorTorque(i >= 2 ? torque : 0.0f);
      wheels[i]->SetSteerAngle(i < 2 ? steer : 0.0f);
    }
  }
  // DeltaAngle wraps the yaw into a signed angle, so 350 degrees reads as -10 and a left turn
  // comes out negative.
  float Heading() const { return Mathf::DeltaAngle(0, car->transform()->eulerAngles().y); }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};
};

TEST_F(WheelTest, CarRestsOnItsSprings) {
  Seconds(2);
  // Under its share of the weight each spring rests at half its travel:
  // wheel centres at 0.35, the suspension tops 0.1 higher, the body 0.2 above those.
  EXPECT_NEAR(car->transform()->position().y, 0.65f, 0.03f);
  EXPECT_LT(body->velocity().magnitude(), 0.05f);
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    Vector3 p;
    Quaternion r;
    w->GetWorldPose(p, r);
    EXPECT_NEAR(p.y, 0.35f, 0.03f);
  }
}

TEST_F(WheelTest, MotorTorqueDrivesTheCarForward) {
  Seconds(1);
  Drive(800, 0);
  Seconds(3);
  Vector3 v = body->velocity();
  // About 4.5 m/s^2 from 2 x 800 / 0.35 N on a tonne, less the wheels' own inertia.
  EXPECT_GT(v.z, 9.0f);
  EXPECT_LT(v.z, 15.0f);
  EXPECT_LT(std::fabs(v.x), 0.1f);
  EXPECT_LT(std::fabs(Heading()), 1.0f);
  EXPECT_GT(wheels[2]->rpm(), 0.0f);
  // Rolling without slip turns at v / r: 10 m/s gives 28.6 rad/s, or about 273 rpm. The margin of
  // 20 leaves room for slip.
  EXPECT_NEAR(wheels[2]->rpm(), v.z / 0.35f * 60.0f / (2 * Mathf::PI), 20.0f);
  for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(WheelTest, SteerAngleTurnsTheCar) {
  for (float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    // Both directions use the same car, so the second pass must first shed the speed, spin and
    // pose left by the first.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    car->transform()->SetPosition({0, 0.7f, 0});
    car->transform()->SetRotation(Quaternion::identity());
    Seconds(1);
    Drive(500, steer);
    Seconds(3);
    EXPECT_GT(Heading() * Mathf::Sign(steer), 20.0f);  // positive steers right
    EXPECT_GT(car->transform()->position().x * Mathf::Sign(steer), 0.5f);
    Drive(0, 0);
  }
}

TEST_F(WheelTest, BrakesStopTheCar) {
  Seconds(1);
  Drive(800, 0);
  Seconds(2);
  ASSERT_GT(body->velocity().z, 5.0f);
  Drive(0, 0);
  for (WheelCollider* w : wheels) w->SetBrakeTorque(2000);
  Seconds(3);
  EXPECT_LT(body->velocity().magnitude(), 0.2f);
}

TEST_F(WheelTest, WheelOffTheGroundHangsAndSpinsFree) {
  car->transform()->SetPosition({0, 5, 0});
  body->SetUseGravity(false);
  // 100 / (0.5 * 20 * 0.35^2) is about 81.6 rad/s^2, so half a second should bring the wheel to
  // about 40.8 rad/s.
  wheels[2]->SetMotorTorque(100);
  Seconds(0.5f);
  EXPECT_FALSE(wheels[2]->isGrounded());
  Vector3 p;
  Quaternion r;
  wheels[2]->GetWorldPose(p, r);
  EXPECT_NEAR(p.y, 5 - 0.2f - 0.2f, 1e-3f);  // the wheel's top, then its full travel down
  // Spun up by torque over inertia 0.5 m r^2 for 25 steps.
  EXPECT_NEAR(wheels[2]->rpm() * 2 * Mathf::PI / 60, 100 / (0.5f * 20 * 0.35f * 0.35f) * 0.5f, 0.5f);
  EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace PhysicsTests
