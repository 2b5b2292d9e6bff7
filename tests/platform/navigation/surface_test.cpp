// Surfaces building their mesh from the level's colliders.
#include "platform/engine/layers.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/log_capture.h"
#include "tests/platform/navigation/nav_fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::NavMeshAgent;
using Engine::NavMeshHit;
using Engine::NavMeshSurface;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::World;

namespace {

// A level object with a surface and a 20 x 20 floor slab whose top is at y = 0.
struct ColliderLevel {
  // The order of these fields matters: the surface is added to root, and the constructor body then
  // hangs the floor under it.
  GameObject* root = World::Get().CreateObject("Level");
  NavMeshSurface* surface = root->AddComponent<NavMeshSurface>();
  ColliderLevel() { Box("Floor", {0, -0.25f, 0}, {20, 0.5f, 20}); }

  GameObject* Child(const char* name, Vector3 position, Quaternion rotation = Quaternion::identity(),
                    Vector3 scale = Vector3::one()) {
    GameObject* go = World::Get().CreateObject(name, root->transform());
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    go->transform()->SetLocalScale(scale);
    return go;
  }
  // The size is set on the collider and the object's scale stays at one, so the numbers are plain
  // world sizes. The collider is returned for a test to alter before the build.
  BoxCollider* Box(const char* name, Vector3 position, Vector3 size) {
    BoxCollider* box = Child(name, position)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  // A wall along x = 0 across the whole floor.
  BoxCollider* Wall() { return Box("Wall", {0, 1, 0}, {0.5f, 2, 20}); }
};

// Whether a walk along the floor from x = -8 to x = 8 at height 0 and `z` gets through.
bool OpenAcross(float z = 0) {
  NavMeshHit hit;
  // Raycast returns true when blocked, and also when it starts off the mesh, so with no mesh
  // placed this reads as not open.
  return !Engine::NavMesh::Raycast({-8, 0, z}, {8, 0, z}, hit);
}

}  // namespace

TEST_F(NavigationTest, LevelBuiltAtTheEndOfItsFrameIsWalkedRoundItsWall) {
  ColliderLevel level;
  level.Box("Wall", {0, 1, -2}, {0.5f, 2, 16});
  NavMeshAgent* agent = SpawnAgent({-5, 0, -5});
  agent->SetStoppingDistance(1);
  // This only asks for the build; the mesh must not exist until the frame has run.
  level.surface->BuildNavMeshAtEndOfFrame();
  EXPECT_FALSE(level.surface->navMeshData());
  Frames(1);
  EXPECT_TRUE(level.surface->navMeshData());
  // The agent was spawned before there was a mesh, so it gets another frame after the build to
  // find its place on it.
  Frames(1);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
  // The straight line is 10 long and the way round the wall's end about 26, so 20 tells the two
  // apart.
  EXPECT_GT(agent->remainingDistance(), 20) << "round the wall, not through it";
  // Being within the stopping distance is not enough, as the agent may still be slowing down; its
  // speed must also be almost zero. The limit is 20 seconds of frames.
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() <= 1 && agent->velocity().magnitude() < 1e-4f; },
                       20 * 60));
  EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), {5, 0, -5}), 1, 0.1);
}

TEST_F(NavigationTest, SurfaceDestroyedBeforeTheEndOfFrameBuildsNothing) {
  ColliderLevel level;
  level.surface->BuildNavMeshAtEndOfFrame();
  // The request is still waiting when its surface goes, so the frame below has to drop it and
  // place nothing.
  World::Get().Destroy(level.root);
  Frames(1);
  NavMeshHit hit;
  EXPECT_FALSE(Engine::NavMesh::SamplePosition({0, 0, 0}, 0.5f, hit));
}

TEST_F(NavigationTest, OnlySolidStaticCollidersOnTheMaskBlock) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing and get the wall as an
    // argument.
    void (*make)(BoxCollider& wall);
    bool blocks;
  };
  const Case cases[] = {
      {"solid", [](BoxCollider&) {}, true},
      {"trigger", [](BoxCollider& w) { w.SetIsTrigger(true); }, false},
      {"disabled", [](BoxCollider& w) { w.SetEnabled(false); }, false},
      {"inactive object", [](BoxCollider& w) { w.gameObject()->SetActive(false); }, false},
      {"dynamic body", [](BoxCollider& w) { w.gameObject()->AddComponent<Engine::Rigidbody>(); }, false},
      {"kinematic body",
       [](BoxCollider& w) { w.gameObject()->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true); }, true},
      {"layer off the mask", [](BoxCollider& w) { w.gameObject()->SetLayer(5); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColliderLevel level;
    // All layers but 5, for each case, so only the wall that is moved to layer 5 drops out because
    // of its layer.
    level.surface->SetLayerMask(Engine::Layers::kAll & ~(1u << 5));
    // The wall is altered before the build, which is when the surface gathers its colliders.
    c.make(*level.Wall());
    // The floor alone gives a mesh, so the build succeeds in every case and only the walk across
    // shows whether the wall counted.
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_EQ(OpenAcross(), !c.blocks);
    // No frame runs between cases, so the level is destroyed at once; otherwise its mesh could
    // still answer the next case's ray.
    World::Get().DestroyImmediate(level.root);
  }
}

TEST_F(NavigationTest, SurfaceCollectsItsChildrenOrTheWholeScene) {
  ColliderLevel level;
  // Created without the level as its parent, so collecting children must miss it. It spans x = 25
  // to 35, well apart from the floor, which ends at 10.
  GameObject* elsewhere = World::Get().CreateObject("Annex");
  elsewhere->transform()->SetPosition({30, -0.25f, 0});
  elsewhere->AddComponent<BoxCollider>()->SetSize({10, 0.5f, 10});
  NavMeshHit hit;
  // The same surface builds twice, and the second build has to take the changed setting into
  // account.
  for (auto collect : {Engine::CollectObjects::Children, Engine::CollectObjects::All}) {
    SCOPED_TRACE(Engine::EnumName(collect));
    level.surface->SetCollectObjects(collect);
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_TRUE(Engine::NavMesh::SamplePosition({0, 0, 0}, 0.2f, hit));
    EXPECT_EQ(Engine::NavMesh::SamplePosition({30, 0, 0}, 0.2f, hit), collect == Engine::CollectObjects::All);
  }
}

TEST_F(NavigationTest, ColliderShapesBlockWhereThePhysicsWorldHasThem) {
  struct Case {
    const char* name;
    void (*make)(ColliderLevel& level);
    float blockedAtX;  // the shape's side at z = 0, less the agent radius
  };
  const Case cases[] = {
      {"box, turned",
       [](ColliderLevel& l) {
         // Turned by 45 degrees, the unit box points a corner at the ray: half its diagonal is
         // 0.7071, and with the agent radius the stop is at about -1.21.
         l.Child("Crate", {0, 0.5f, 0}, Quaternion::Euler(0, 45, 0))->AddComponent<BoxCollider>();
       },
       -0.7071f - 0.5f},
      {"box, scaled and off centre",
       [](ColliderLevel& l) {
         // The scale acts on the centre and the size: the centre is at 1 - 0.25 * 4 = 0 and half
         // the width is 2, so the side is at -2 and the stop at -2.5.
         BoxCollider* b = l.Child("Crate", {1, 0, 0}, Quaternion::identity(), {4, 1, 1})->AddComponent<BoxCollider>();
         b->SetCenter({-0.25f, 0.5f, 0});
       },
       1 - 1 - 2 - 0.5f},
      {"sphere, scaled",
       [](ColliderLevel& l) {
         // The scale of 2 along x turns a radius of 0.5 into 1, which puts the side at -1.
         auto* s = l.Child("Ball", {0, 0, 0}, Quaternion::identity(), {2, 1, 1})->AddComponent<Engine::SphereCollider>();
         s->SetCenter({0, 0.5f, 0});
       },
       -1 - 0.5f},
      {"capsule along x, turned to z",
       [](ColliderLevel& l) {
         // The turn lays the length of 6 along z, so the ray meets the side, 0.5 from the axis. If
         // the turn were ignored it would meet the end at -3 and stop at -3.5.
         auto* c = l.Child("Pipe", {0, 0.5f, 0}, Quaternion::Euler(0, 90, 0))->AddComponent<Engine::CapsuleCollider>();
         c->SetDirection(Engine::CapsuleDirection::X);
         c->SetHeight(6);
       },
       -0.5f - 0.5f},
      {"mesh collider",
       [](ColliderLevel& l) {
         std::vector<Vector3> points = {{0, 0, 0}, {0.2f, 0.3f, 0.1f}};  // inside points are left to the hull
         for (int i = 0; i < 8; ++i) points.push_back({(i & 1) ? 1.5f : -1.5f, (i & 2) ? 1.0f : 0.0f, (i & 4) ? 1.0f : -1.0f});
         l.Child("Console", {0, 0, 0})->AddComponent<Engine::MeshCollider>()->SetVertices(points);
       },
       -1.5f - 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColliderLevel level;
    c.make(level);
    ASSERT_TRUE(level.surface->BuildNavMesh());
    EXPECT_NEAR(NavTest::StoppedAtX(), c.blockedAtX, NavTest::kCell);
    World::Get().DestroyImmediate(level.root);
  }
}

TEST_F(NavigationTest, FlatMeshColliderIsLeftOutWithAWarning) {
  // The capture is set up before the build so that it has the warning. The reference below is read
  // only afterwards, so it must refer to the live list and not to a copy.
  Tests::LogCapture capture(Engine::LogLevel::Warning);
  const std::vector<std::string>& warnings = capture.Lines();
  ColliderLevel level;
  // All four points share one plane, so their hull has no volume. The sheet spans the floor's
  // whole depth, so the walk across shows that it was really left out.
  level.Child("Sheet", {0, 0.5f, 0})
      ->AddComponent<Engine::MeshCollider>()
      ->SetVertices({{-1, 0, -10}, {1, 0, -10}, {1, 0, 10}, {-1, 0, 10}});
  EXPECT_TRUE(level.surface->BuildNavMesh());
  EXPECT_TRUE(OpenAcross());
  // One warning for the one collider, naming the object by its path in the scene so that it can be
  // found.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Level/Sheet"), std::string::npos) << warnings[0];
}

TEST_F(NavigationTest, SurfaceWithNothingToStandOnBuildsNoMeshAndSaysWhy) {
  Tests::LogCapture capture(Engine::LogLevel::Error);
  const std::vector<std::string>& errors = capture.Lines();
  GameObject* empty = World::Get().CreateObject("Empty Level");
  NavMeshSurface* surface = empty->AddComponent<NavMeshSurface>();
  // Limits the search to the objects under this one, which has none, so there is nothing to build
  // from.
  surface->SetCollectObjects(Engine::CollectObjects::Children);
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_FALSE(surface->navMeshData());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Empty Level"), std::string::npos) << errors[0];
}

TEST_F(NavigationTest, RemoveDataLeavesAgentsOffTheMesh) {
  ColliderLevel level;
  ASSERT_TRUE(level.surface->BuildNavMesh());
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  // A third of a second, so the agent is still on its way when the mesh is taken from under it.
  Frames(20);
  level.surface->RemoveData();
  EXPECT_FALSE(level.surface->navMeshData());
  // Checked with no frame in between: the agent must lose its mesh and its path at once.
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  const Vector3 at = agent->transform()->position();
  Frames(20);
  // The position is compared exactly, so the agent may not coast on with the speed it had.
  EXPECT_EQ(agent->transform()->position(), at);
  EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavigationTest, DisabledSurfaceTakesItsMeshOutUntilEnabled) {
  ColliderLevel level;
  ASSERT_TRUE(level.surface->BuildNavMesh());
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  // Disabling takes the mesh out of the queries at once, while the surface keeps the data.
  level.surface->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_TRUE(level.surface->navMeshData()) << "kept for when it is enabled again";
  NavMeshHit hit;
  EXPECT_FALSE(Engine::NavMesh::SamplePosition({0, 0, 0}, 0.5f, hit));

  level.surface->SetEnabled(true);
  // Getting back on the mesh, unlike leaving it, is given a frame.
  Frames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavigationTest, ContentNamesTheSurfaceAndAgentFields) {
  // Must come before the lookups below, which find the component types by name.
  Engine::RegisterNavigationTypes();
  // Neither piece of content below refers to another object, so every reference can be refused.
  struct Context : Engine::LoadContext {
    Context() : LoadContext("prefabs/Level.json") {}
    Engine::Object* Resolve(std::string_view, std::string& why) override {
      why = "no references here";
      return nullptr;
    }
  };
  GameObject* go = World::Get().CreateObject("Loaded");
  auto* surface = static_cast<NavMeshSurface*>(
      go->AddComponent(*Engine::Types::Find("NavMeshSurface")));
  Context good;
  // The nested buildSettings object must reach the fields inside the settings, and the mask is
  // read as a number: 6 is layers 1 and 2.
  surface->type().load(*surface, nlohmann::json::parse(R"({"collectObjects": "Children", "layerMask": 6,
      "buildSettings": {"agentRadius": 0.3, "cellSize": 0.1}})"), good);
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(surface->collectObjects(), Engine::CollectObjects::Children);
  EXPECT_EQ(surface->layerMask(), 6u);
  EXPECT_FLOAT_EQ(surface->buildSettings().agentRadius, 0.3f);
  EXPECT_FLOAT_EQ(surface->buildSettings().cellSize, 0.1f);

  auto* agent = static_cast<NavMeshAgent*>(go->AddComponent(*Engine::Types::Find("NavMeshAgent")));
  // A context of its own, so that the error count below belongs to the agent alone.
  Context bad;
  // One field of the wrong type must not spoil the rest: speed and updateRotation are still set,
  // and the single error names stoppingDistance.
  agent->type().load(*agent, nlohmann::json::parse(R"({"speed": 5, "stoppingDistance": "far", "updateRotation": false})"), bad);
  EXPECT_FLOAT_EQ(agent->speed(), 5);
  EXPECT_FALSE(agent->updateRotation());
  ASSERT_EQ(bad.errors().size(), 1u);
  EXPECT_NE(bad.errors()[0].find("stoppingDistance"), std::string::npos) << bad.errors()[0];
}
