#pragma once
// A view cone at eye height over an open floor, facing +z, with walls and
// targets placed in code: a clean world whose frames drive physics and
// tweens, the game's layer names and the shipped view-cone material.
#include "game/enemies/field_of_view.h"
#include "platform/engine/content.h"
#include "platform/engine/layers.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/queries.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "tests/game/world_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <string>

namespace FovTests {

inline constexpr int kRagdoll = 9, kObstacle = 12;
inline constexpr float kEye = 0.5f;

// A point `distance` along the yaw `degrees` at `height`.
inline Engine::Vector3 AtYaw(float degrees, float distance, float height = kEye) {
  const float r = degrees * Engine::Mathf::PI / 180;
  return {distance * std::sin(r), height, distance * std::cos(r)};
}

inline ::testing::AssertionResult Near(Engine::Vector3 expected, Engine::Vector3 actual, float tolerance = 1e-3f) {
  if (Engine::Vector3::Distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ") but got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

using GameTests::FieldWriter;

class FovTest : public GameTests::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    std::array<std::string, Engine::Layers::kCount> names;
    names[0] = "Default";
    names[kRagdoll] = "EnemyRagdoll";
    names[kObstacle] = "Obstacle";
    Engine::Layers::SetNames(names);
    Engine::InstallPhysics();
    Engine::ApplyPhysicsSettings(Engine::PhysicsSettings{});
    Engine::RegisterRenderTypes();
    Engine::Content::SetRoot(TW_CONTENT);
    Engine::Content::ClearCache();
    Engine::ContentErrors errors;
    material_ = Engine::Content::Load<Engine::Material>("materials/ViewCone", errors);
    ASSERT_TRUE(material_) << errors.Joined();
    ResetScene();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Engine::Content::ClearCache();
    Engine::Layers::ResetDefaults();
  }

  // An empty world but for a floor on no layer the cone looks at.
  static void ResetScene() {
    Tween::KillAll();
    Engine::World::Get().Reset();
    Box("Floor", {0, -0.5f, 0}, {100, 1, 100}, 0);
  }

  // A started cone turned by `yaw`: its masks see targets on "EnemyRagdoll"
  // and obstacles on "Obstacle" unless `fields` says otherwise.
  Tarnwick::FieldOfView* Cone(const nlohmann::json& fields = nlohmann::json::object(),
                              Engine::Vector3 position = {0, kEye, 0}, float yaw = 0) {
    Engine::GameObject* go = Engine::World::Get().CreateObject("Cone");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles({0, yaw, 0});
    auto* filter = go->AddComponent<Engine::MeshFilter>();
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(material_);
    auto* cone = go->AddComponent<Tarnwick::FieldOfView>();
    nlohmann::json all{{"_targetMask", {"EnemyRagdoll"}},
                       {"_obstacleMask", {"Obstacle"}},
                       {"_viewMeshFilter", "#filter"},
                       {"_meshRenderer", "#renderer"}};
    if (!fields.is_null()) all.update(fields);
    FieldWriter writer({{"filter", filter}, {"renderer", renderer}});
    cone->type().load(*cone, all, writer);
    EXPECT_TRUE(writer.ok()) << (writer.errors().empty() ? "" : writer.errors().front());
    Frame();  // starts the cone
    return cone;
  }
  static Engine::GameObject* Box(const std::string& name, Engine::Vector3 centre, Engine::Vector3 size,
                                 int layer = kObstacle) {
    return Placed<Engine::BoxCollider>(name, centre, layer, [&](auto* box) { box->SetSize(size); });
  }
  static Engine::GameObject* Target(const std::string& name, Engine::Vector3 position, float radius,
                                    int layer = kRagdoll) {
    return Placed<Engine::SphereCollider>(name, position, layer, [&](auto* sphere) { sphere->SetRadius(radius); });
  }
  // An object with one collider, already known to the queries.
  template <class Shape, class Shaping>
  static Engine::GameObject* Placed(const std::string& name, Engine::Vector3 position, int layer, Shaping shaping) {
    Engine::GameObject* go = Engine::World::Get().CreateObject(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    shaping(go->AddComponent<Shape>());
    Engine::Physics::SyncTransforms();
    return go;
  }
  static void Frame() { Engine::World::Get().RunFrame(kFrame); }
  static void Seconds(float seconds) {
    for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) Frame();
  }
  static const Engine::Mesh& MeshOf(const Tarnwick::FieldOfView* cone) {
    return *cone->GetComponent<Engine::MeshFilter>()->sharedMesh();
  }

  Engine::Material* material_ = nullptr;
};

}  // namespace FovTests
