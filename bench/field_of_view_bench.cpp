// What one view cone costs each frame (drawing) and each physics step
// (scanning), against the same number of plain ray casts in the same scene:
// the rays are the work the cone cannot avoid, the rest is its overhead.
//
// The scene: an open floor, a wall across the middle of the cone, a pillar
// on its left and a far wall on its right, and targets in sight, behind the
// wall, outside the angle and across the right edge ray. The counters give
// the rays per call and the allocations per call.
#include "bench/alloc_counter.h"
#include "game/enemies/field_of_view.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/queries.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <string>

namespace {

using Engine::Vector3;

constexpr int kTargetLayer = 9, kObstacleLayer = 12;
constexpr uint32_t kTargets = 1u << kTargetLayer, kObstacles = 1u << kObstacleLayer;
constexpr float kEye = 0.5f, kRadius = 10, kAngle = 50, kThreshold = 1;
constexpr int kFanRays = 21;  // round(50 degrees * 0.4 rays per degree) + 1

Vector3 Dir(float degrees) {
  const float r = degrees * Engine::Mathf::Deg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}
Vector3 AtYaw(float degrees, float distance) { return Dir(degrees) * distance + Vector3{0, kEye, 0}; }

Engine::GameObject* Place(const char* name, Vector3 position, int layer) {
  Engine::GameObject* go = Engine::World::Get().CreateObject(name);
  go->transform()->SetPosition(position);
  go->SetLayer(layer);
  return go;
}

void Box(const char* name, Vector3 centre, Vector3 size) {
  Place(name, centre, kObstacleLayer)->AddComponent<Engine::BoxCollider>()->SetSize(size);
}

void Target(const char* name, Vector3 position, float radius) {
  Place(name, position, kTargetLayer)->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
}

// Writes the cone's designer fields by name, as content does.
class Parts : public Engine::LoadContext {
 public:
  Parts(Engine::Object* filter, Engine::Object* renderer)
      : LoadContext("bench"), filter_(filter), renderer_(renderer) {}
  Engine::Object* Resolve(std::string_view ref, std::string& why) override {
    if (ref == "#filter") return filter_;
    if (ref == "#renderer") return renderer_;
    why = "unknown";
    return nullptr;
  }

 private:
  Engine::Object* filter_;
  Engine::Object* renderer_;
};

struct Scene {
  Tarnwick::FieldOfView* cone = nullptr;
  Vector3 origin{0, kEye, 0};
  int drawRays = 0;  // the fan and four per edge
  int scanRays = 0;  // one per candidate inside the angle, the edge rays and their sight rays
};

// Edges of the fan as the cone finds them: neighbouring rays that disagree.
int CountEdges(Vector3 origin) {
  int edges = 0;
  bool lastHit = false;
  float lastDistance = 0;
  for (int i = 0; i < kFanRays; ++i) {
    Engine::RaycastHit hit;
    const bool isHit = Engine::Physics::Raycast(origin, Dir(-kAngle / 2 + 2.5f * float(i)), hit, kRadius, kObstacles);
    const float distance = isHit ? hit.distance : kRadius;
    if (i > 0 && (isHit != lastHit || (isHit && std::fabs(distance - lastDistance) > kThreshold))) ++edges;
    lastHit = isHit;
    lastDistance = distance;
  }
  return edges;
}

Scene& BuildScene() {
  static Scene scene;
  if (scene.cone) return scene;
  Engine::Log::SetStderr(false);
  Engine::Random::InitState(3);
  std::array<std::string, Engine::Layers::kCount> names;
  names[0] = "Default";
  names[kTargetLayer] = "EnemyRagdoll";
  names[kObstacleLayer] = "Obstacle";
  Engine::Layers::SetNames(names);
  Engine::InstallPhysics();
  Engine::ApplyPhysicsSettings(Engine::PhysicsSettings{});

  Place("Floor", {0, -0.5f, 0}, 0)->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 100});
  Box("Wall", {0, kEye, 5}, {2, 3, 0.2f});
  Box("Pillar", AtYaw(-19, 3.5f), {0.6f, 3, 0.6f});
  Box("FarWall", {6, kEye, 8}, {6, 3, 0.2f});
  Target("Seen", AtYaw(12, 3), 0.3f);       // in sight: one sight ray
  Target("Hidden", AtYaw(0, 7), 0.3f);      // behind the wall: one sight ray
  Target("Aside", AtYaw(40, 5), 0.3f);      // outside the angle: no ray
  Target("OnTheEdge", AtYaw(27, 4), 0.5f);  // across the right edge ray

  Engine::GameObject* go = Place("Cone", scene.origin, 0);
  auto* filter = go->AddComponent<Engine::MeshFilter>();
  auto* renderer = go->AddComponent<Engine::MeshRenderer>();
  scene.cone = go->AddComponent<Tarnwick::FieldOfView>();
  Parts parts(filter, renderer);
  const Engine::Json fields{{"_targetMask", {"EnemyRagdoll"}},
                            {"_obstacleMask", {"Obstacle"}},
                            {"_viewMeshFilter", "#filter"},
                            {"_meshRenderer", "#renderer"}};
  scene.cone->type().load(*scene.cone, fields, parts);
  Engine::World::Get().RunFrame(1.0f / 60);  // starts the cone
  Engine::Physics::SyncTransforms();

  scene.drawRays = kFanRays + 4 * CountEdges(scene.origin);
  // Seen and Hidden pass the angle test; the left edge ray meets nothing, the
  // right one meets OnTheEdge and casts its sight ray.
  scene.scanRays = 2 + 1 + 2;
  scene.cone->FindVisibleTargets();
  scene.cone->DrawFieldOfView();
  return scene;
}

// The same number of rays, from the cone's apex across its angle.
void CastRays(const Scene& scene, int count) {
  for (int i = 0; i < count; ++i) {
    Engine::RaycastHit hit;
    const Vector3 dir = Dir(-kAngle / 2 + kAngle * float(i) / float(count - 1));
    benchmark::DoNotOptimize(Engine::Physics::Raycast(scene.origin, dir, hit, kRadius, kObstacles));
  }
}

// Times `call`, then reports the rays it casts and the allocations per call,
// counted over calls outside the timed loop (the loop allocates now and then
// for its own results).
template <class Call>
void Measure(benchmark::State& state, int rays, Call call) {
  for (auto _ : state) call();
  constexpr int kCalls = 100;
  const long long before = Bench::allocations.load();
  for (int i = 0; i < kCalls; ++i) call();
  const double allocations = double(Bench::allocations.load() - before) / kCalls;
  state.counters["rays"] = rays;
  state.counters["allocs/call"] = allocations;
}

void BM_ConeDraw(benchmark::State& state) {
  Scene& s = BuildScene();
  Measure(state, s.drawRays, [&] { s.cone->DrawFieldOfView(); });
}
BENCHMARK(BM_ConeDraw);

void BM_ConeDrawRays(benchmark::State& state) {
  Scene& s = BuildScene();
  Measure(state, s.drawRays, [&] { CastRays(s, s.drawRays); });
}
BENCHMARK(BM_ConeDrawRays);

void BM_ConeScan(benchmark::State& state) {
  Scene& s = BuildScene();
  Measure(state, s.scanRays, [&] {
    s.cone->FindVisibleTargets();
    benchmark::DoNotOptimize(s.cone->VisibleTargets().data());
  });
  if (s.cone->VisibleTargets().size() != 2) state.SkipWithError("the scan should see Seen and OnTheEdge");
}
BENCHMARK(BM_ConeScan);

void BM_ConeScanRays(benchmark::State& state) {
  Scene& s = BuildScene();
  Measure(state, s.scanRays, [&] { CastRays(s, s.scanRays); });
}
BENCHMARK(BM_ConeScanRays);

// The scan's rays and its one sphere overlap: every query the scan makes.
void BM_ConeScanQueries(benchmark::State& state) {
  Scene& s = BuildScene();
  std::array<Engine::Collider*, 32> found{};
  Measure(state, s.scanRays, [&] {
    benchmark::DoNotOptimize(Engine::Physics::OverlapSphereNonAlloc(s.origin, kRadius, found, kTargets));
    CastRays(s, s.scanRays);
  });
}
BENCHMARK(BM_ConeScanQueries);

// A frame with one physics step: the cone drawn and scanned.
void BM_ConeFrame(benchmark::State& state) {
  Scene& s = BuildScene();
  Measure(state, s.drawRays + s.scanRays, [&] {
    s.cone->DrawFieldOfView();
    s.cone->FindVisibleTargets();
  });
}
BENCHMARK(BM_ConeFrame);

void BM_ConeFrameRays(benchmark::State& state) {
  Scene& s = BuildScene();
  Measure(state, s.drawRays + s.scanRays, [&] { CastRays(s, s.drawRays + s.scanRays); });
}
BENCHMARK(BM_ConeFrameRays);

}  // namespace

BENCHMARK_MAIN();
