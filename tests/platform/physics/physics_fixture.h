/*
 * Gives every physics test the same starting state, short helpers for building scenes and
 * advancing time, and a component that records contacts. World, Log, Layers, Random and Physics
 * are shared by the whole process, so SetUp puts them in a known state and TearDown empties the
 * world and restores the layer names and log output. A test builds objects first, then runs
 * frames, then reads transforms, queries or ContactLog.
 */
#pragma once
// Shared setup for the physics tests: an empty world with the physics
// installed, default settings, the game's layer names, fixed frames.
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace PhysicsTests {

// Used both as indexes into the layer names and as bit positions in query masks, as in 1u <<
// kEnemy.
inline constexpr int kEnemy = 8, kRagdoll = 9, kPlayer = 10, kGround = 11;

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetStderr(false);
    Engine::World::Get().Reset();
    // A fixed seed makes runs repeatable.
    Engine::Random::InitState(11);
    std::array<std::string, Engine::Layers::kCount> names;
    names[0] = "Default";
    names[kEnemy] = "Enemy";
    names[kRagdoll] = "EnemyRagdoll";
    names[kPlayer] = "Player";
    names[kGround] = "Ground";
    Engine::Layers::SetNames(names);
    Engine::InstallPhysics();
    Engine::ApplyPhysicsSettings(Engine::PhysicsSettings{});
    // Some query tests switch this off, so it is set again for each test.
    Engine::Physics::SetQueriesHitTriggers(true);
  }
  void TearDown() override {
    Engine::World::Get().Reset();
    Engine::Layers::ResetDefaults();
    Engine::Log::SetStderr(true);
  }

  static Engine::GameObject* Object(const std::string& name, Engine::Vector3 position, int layer = 0,
                                    Engine::Transform* parent = nullptr) {
    Engine::GameObject* go = Engine::World::Get().CreateObject(name, parent);
    // Set after the parent is attached, so the position is in world space: a child at y = 2.5
    // under a parent at 3 ends up at local -0.5.
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    return go;
  }
  static Engine::BoxCollider* Box(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                  int layer = 0) {
    auto* box = Object(name, position, layer)->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    return box;
  }
  static Engine::SphereCollider* Sphere(const std::string& name, Engine::Vector3 position, float radius,
                                        int layer = 0) {
    auto* sphere = Object(name, position, layer)->AddComponent<Engine::SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }
  // A floor whose top is at y = 0.
  static Engine::BoxCollider* Floor(int layer = 0) {
    return Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, layer);
  }
  static void Frames(int count) {
    // Frames are not physics steps. The step length is Time::fixedDeltaTime, so a test that needs
    // an exact number of steps uses OneStep.
    for (int i = 0; i < count; ++i) Engine::World::Get().RunFrame(1.0f / 60.0f);
  }
  // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole number does
  // not lose one: 1.5 s gives 90.
  static void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }
  // One frame holding exactly one physics step.
  static void OneStep() { Engine::World::Get().RunFrame(Engine::Time::fixedDeltaTime); }
};

// Writes down the contacts its object hears, as "Enter:Other" lines.
class ContactLog : public Engine::Behaviour {
  TW_REFLECT(ContactLog, Engine::Behaviour)
 public:
  void OnTriggerEnter(Engine::Collider* other) override { Note("TriggerEnter", other); }
  // Only counted, so that lists of events can be compared exactly whatever the number of steps.
  void OnTriggerStay(Engine::Collider* other) override { ++stays; (void)other; }
  void OnTriggerExit(Engine::Collider* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Engine::Collision& c) override {
    Note("CollisionEnter", c.collider);
    // Kept as a copy so a test can read it after the frames have run. Each new enter replaces it.
    lastEnter = c;
  }
  void OnCollisionExit(const Engine::Collision& c) override { Note("CollisionExit", c.collider); }

  std::vector<std::string> events;
  int stays = 0;
  Engine::Collision lastEnter;

 private:
  // The name is stored as text at the time of the event, so the log stays readable if the other
  // object is destroyed later. The collider must not be null.
  void Note(const char* what, Engine::Collider* other) { events.push_back(std::string(what) + ":" + other->gameObject()->name()); }
};

}  // namespace PhysicsTests
