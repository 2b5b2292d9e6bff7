// One physics step of a four-wheeled car driving in circles on a floor: our
// wheel colliders on a Rigidbody (the enemy cars of the chase), and Bullet's
// own raycast vehicle over the same kind of world for comparison. Each
// iteration is one step of 0.02 s.
#include "platform/engine/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace {

using namespace Engine;

constexpr float kStep = 0.02f;
constexpr float kMass = 200, kRadius = 0.4f, kSuspension = 0.3f, kTorque = 150, kSteer = 10;
constexpr float kHalfWidth = 0.85f, kHalfBase = 1.25f;
// A fixed count makes both cars drive equally long: 20000 steps of 0.02 s are 400 s of simulated
// time in each repetition.
constexpr int kSteps = 20000;
constexpr float kMaxSpeed = 20;

void BM_WheelColliderCarStep(benchmark::State& state) {
  World::Get().Reset();
  InstallPhysics();
  ApplyPhysicsSettings(PhysicsSettings{});  // earth's gravity, every layer colliding
  GameObject* floor = World::Get().CreateObject("Floor");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0.
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
  GameObject* car = World::Get().CreateObject("Car");
  car->transform()->SetPosition({0, 0.2f, 0});
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(kMass);
  body->SetCenterOfMass({0, 0.3f, 0});  // low, as the enemy cars have it
  GameObject* chassis = World::Get().CreateObject("Chassis", car->transform());
  chassis->transform()->SetLocalPosition({0, 0.6f, 0});
  chassis->AddComponent<BoxCollider>()->SetSize({1.8f, 0.45f, 4});
  for (int i = 0; i < 4; ++i) {
    GameObject* go = World::Get().CreateObject("Wheel", car->transform());
    // The index picks the corner: i < 2 is the axle at +z and odd i the +x side, so wheel 0 sits
    // at (-0.85, 0.55, 1.25) and wheel 3 at (0.85, 0.55, -1.25). The +z pair steers and the -z
    // pair drives.
    const float z = i < 2 ? kHalfBase : -kHalfBase;
    go->transform()->SetLocalPosition({i % 2 ? kHalfWidth : -kHalfWidth, 0.55f, z});
    auto* wheel = go->AddComponent<WheelCollider>();
    wheel->SetRadius(kRadius);
    wheel->SetSuspensionDistance(kSuspension);
    if (z < 0) wheel->SetMotorTorque(kTorque);
    else wheel->SetSteerAngle(kSteer);
  }
  for (int i = 0; i < 50; ++i) World::Get().RunFrame(kStep);  // settle on the suspension
  // Both benchmarks apply the limit inside the timed loop, so its cost is in both figures. It
  // rescales the velocity and keeps the direction.
  for (auto _ : state) {
    // The speed limit the enemy cars keep.
    if (body->velocity().magnitude() > kMaxSpeed) body->SetVelocity(body->velocity().normalized() * kMaxSpeed);
    World::Get().RunFrame(kStep);
  }
  // Read before Reset, while the body still belongs to a live world. A value near zero would mean
  // the timing is of a car that hardly drove.
  state.counters["speed m/s"] = body->velocity().magnitude();
  World::Get().Reset();
}
BENCHMARK(BM_WheelColliderCarStep)->Iterations(kSteps)->Repetitions(5)->ReportAggregatesOnly(true);

// Bullet's raycast vehicle: the same body, wheels and drive.
void BM_BulletRaycastVehicleStep(benchmark::State& state) {
  // The world keeps pointers to these four, so they are declared before it and outlive it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity({0, -9.81f, 0});
  // Bullet takes half extents, so this is the same 400 x 1 x 400 floor; the chassis box below is
  // halved likewise.
  btBoxShape floorShape({200, 0.5f, 200});
  // Mass 0 makes the body static.
  btRigidBody floor(0, nullptr, &floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
  world.addRigidBody(&floor);
  btBoxShape chassisShape({0.9f, 0.225f, 2});
  btCompoundShape compound;
  // Bullet takes the body's origin as its centre of mass, so lifting the box by 0.6 inside a
  // compound keeps the mass below it.
  compound.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.6f, 0}), &chassisShape);
  btVector3 inertia;
  // Bullet does not derive the inertia from the shape by itself; with zero inertia the chassis
  // could not rotate.
  compound.calculateLocalInertia(kMass, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), {0, 0.2f, 0}));
  btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(kMass, &motion, &compound, inertia));
  // A sleeping body would ignore the engine force and make the steps cheaper, so sleep is turned
  // off.
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  // Right is x, up is y and forward is z, which matches the wheel positions below.
  vehicle.setCoordinateSystem(0, 1, 2);
  world.addVehicle(&vehicle);
  for (int i = 0; i < 4; ++i) {
    const float z = i < 2 ? kHalfBase : -kHalfBase;
    vehicle.addWheel({i % 2 ? kHalfWidth : -kHalfWidth, 0.55f, z}, {0, -1, 0}, {-1, 0, 0}, kSuspension, kRadius, tuning,
                     z > 0);
  }
  for (int i = 0; i < 4; ++i) {
    // Steering is given in radians, and the drive as a force at the contact instead of a torque:
    // 150 / 0.4 = 375 for each driven wheel.
    if (i < 2) vehicle.setSteeringValue(btRadians(kSteer), i);
    else vehicle.applyEngineForce(kTorque / kRadius, i);
  }
  // One second to settle: the mounts start at 0.2 + 0.55 = 0.75 and the wheel rays reach 0.3 + 0.4
  // = 0.7, so the car first drops. Passing kStep as the fixed step too gives exactly one substep a
  // call; the default of 1/60 s would not match 0.02 s.
  for (int i = 0; i < 50; ++i) world.stepSimulation(kStep, 1, kStep);
  for (auto _ : state) {
    if (chassis.getLinearVelocity().length() > kMaxSpeed)
      chassis.setLinearVelocity(chassis.getLinearVelocity().normalized() * kMaxSpeed);
    world.stepSimulation(kStep, 1, kStep);
  }
  state.counters["speed m/s"] = chassis.getLinearVelocity().length();
  // The vehicle and bodies are destroyed before the world, as they are declared after it, so they
  // must leave it first.
  world.removeVehicle(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&floor);
}
BENCHMARK(BM_BulletRaycastVehicleStep)->Iterations(kSteps)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
