// Scene queries in a station-sized scene: 200 boxes on a 100 m floor, rays
// of view-cone length from eye height. Each iteration is one query; the
// time per iteration is the cost of a query. Bullet's own ray test and
// sphere sweep over the same world are measured alongside for comparison.
#include "bench/alloc_counter.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/world_internal.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace Engine;

// The benchmarks share one Scene, built by whichever of them first calls TheScene and kept until
// the program ends. It holds the colliders in the world and a ready-made list of rays and eye
// points, so that no random draw falls inside a timed loop. Each benchmark walks that list in
// order and wraps round at its end, which gives the engine's queries and Bullet's own the same
// rays. The queries leave the scene as it is, so the benchmarks can run in any order.
constexpr int kQueries = 1024;
// The engine's casts and the Bullet ones both use this length; they are comparable only while it
// stays shared.
constexpr float kRayLength = 20.0f;

struct Scene {
  std::vector<Ray> rays;
  std::vector<Vector3> points;
  Scene() {
    InstallPhysics();
    // Crates and rays are drawn from one seeded sequence, so a change in the number or order of
    // the crate draws also changes every ray after them.
    Random::InitState(42);
    GameObject* floor = World::Get().CreateObject("Floor");
    // With a thickness of 1 and its centre at -0.5, the floor has its top at y = 0.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < 200; ++i) {
      Vector3 size{Random::Range(0.5f, 3.0f), Random::Range(0.5f, 4.0f), Random::Range(0.5f, 3.0f)};
      GameObject* crate = World::Get().CreateObject("Crate");
      crate->transform()->SetPosition({Random::Range(-45.0f, 45.0f), size.y * 0.5f, Random::Range(-45.0f, 45.0f)});
      crate->transform()->SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
      crate->AddComponent<BoxCollider>()->SetSize(size);
    }
    for (int i = 0; i < kQueries; ++i) {
      // Eyes are placed without regard to the crates, so a query may begin inside one.
      Vector3 eye{Random::Range(-45.0f, 45.0f), Random::Range(0.5f, 2.0f), Random::Range(-45.0f, 45.0f)};
      float yaw = Random::Range(0.0f, 360.0f), pitch = Random::Range(-10.0f, 5.0f);
      // Turning the unit forward vector keeps its length at 1, so distances along the ray are in
      // metres.
      rays.emplace_back(eye, Quaternion::Euler(pitch, yaw, 0) * Vector3::forward());
      points.push_back(eye);
    }
    // Let the broadphase settle its static boxes as it does in play.
    for (int i = 0; i < 120; ++i) World::Get().RunFrame(1.0f / 60.0f);
  }
};

const Scene& TheScene() {
  // A local static is built on the first call only. The callers fetch it before their timing loop,
  // which keeps the building and the 120 settling frames out of the measured time.
  static Scene scene;
  return scene;
}

// `before` has to be read after the setup and just ahead of the loop, or the setup's allocations
// count as the queries'. kAvgIterations divides the total by the iterations: 2048 allocations over
// 1024 queries show as 2.
void CountAllocations(benchmark::State& state, long long before) {
  state.counters["allocs_per_query"] =
      benchmark::Counter(double(Bench::allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_Raycast(benchmark::State& state) {
  const Scene& scene = TheScene();
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    // The 1025th query takes ray 0 again, since 1024 % 1024 is 0.
    const Ray& ray = scene.rays[i++ % kQueries];
    benchmark::DoNotOptimize(Physics::Raycast(ray, hit, kRayLength));
  }
}

void BM_RaycastNonAlloc(benchmark::State& state) {
  const Scene& scene = TheScene();
  // The hits go into this fixed array, made before the count starts, so at most 8 are returned for
  // a ray.
  std::array<RaycastHit, 8> hits;
  size_t i = 0;
  long long before = Bench::allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(Physics::RaycastNonAlloc(scene.rays[i++ % kQueries], hits, kRayLength));
  CountAllocations(state, before);
}

void BM_SphereCast(benchmark::State& state) {
  const Scene& scene = TheScene();
  size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    const Ray& ray = scene.rays[i++ % kQueries];
    benchmark::DoNotOptimize(Physics::SphereCast(ray, 0.3f, hit, kRayLength));
  }
}

void BM_OverlapSphereNonAlloc(benchmark::State& state) {
  const Scene& scene = TheScene();
  // Room for 16 colliders. An eye at 1.5 m with the 2 m radius reaches below the floor's top, so
  // the floor itself is usually among those found.
  std::array<Collider*, 16> found;
  size_t i = 0;
  long long before = Bench::allocations.load();
  for (auto _ : state)
    benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(scene.points[i++ % kQueries], 2.0f, found));
  CountAllocations(state, before);
}

void BM_CheckSphere(benchmark::State& state) {
  const Scene& scene = TheScene();
  size_t i = 0;
  // Eye heights run from 0.5 to 2 m, so with a radius of 1 m the lower eyes touch the floor and
  // the higher ones depend on the crates near them.
  for (auto _ : state) benchmark::DoNotOptimize(Physics::CheckSphere(scene.points[i++ % kQueries], 1.0f));
}

void BM_BulletRayTest(benchmark::State& state) {
  const Scene& scene = TheScene();
  btDiscreteDynamicsWorld* world = PhysicsWorld::Get().dynamicsWorld();
  size_t i = 0;
  for (auto _ : state) {
    const Ray& ray = scene.rays[i++ % kQueries];
    // Bullet takes two end points rather than a direction and a length. The conversion is inside
    // the loop and is part of the measured time.
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(kRayLength));
    // The callback keeps the closest hit fraction found so far, so it has to be new for each ray;
    // a reused one would reject hits farther off than an earlier ray's.
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world->rayTest(from, to, result);
    benchmark::DoNotOptimize(result.hasHit());
  }
}

void BM_BulletSphereSweep(benchmark::State& state) {
  const Scene& scene = TheScene();
  btDiscreteDynamicsWorld* world = PhysicsWorld::Get().dynamicsWorld();
  // The radius must match the one in BM_SphereCast for the two times to be comparable.
  btSphereShape sphere(0.3f);
  size_t i = 0;
  for (auto _ : state) {
    const Ray& ray = scene.rays[i++ % kQueries];
    btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    // Both transforms have the identity rotation, so the sphere is only moved along the ray, not
    // turned.
    btTransform to(btQuaternion::getIdentity(), ToBt(ray.GetPoint(kRayLength)));
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    world->convexSweepTest(&sphere, from, to, result);
    benchmark::DoNotOptimize(result.hasHit());
  }
}

// Each benchmark runs nine times and only the aggregates, such as mean, median and deviation, are
// printed, which evens out noise in such short queries.
#define TW_PHYSICS_BENCH(fn) BENCHMARK(fn)->Repetitions(9)->ReportAggregatesOnly(true)
TW_PHYSICS_BENCH(BM_Raycast);
TW_PHYSICS_BENCH(BM_RaycastNonAlloc);
TW_PHYSICS_BENCH(BM_SphereCast);
TW_PHYSICS_BENCH(BM_OverlapSphereNonAlloc);
TW_PHYSICS_BENCH(BM_CheckSphere);
TW_PHYSICS_BENCH(BM_BulletRayTest);
TW_PHYSICS_BENCH(BM_BulletSphereSweep);

}  // namespace

BENCHMARK_MAIN();
